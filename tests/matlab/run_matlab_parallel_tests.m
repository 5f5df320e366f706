function run_matlab_parallel_tests()
% RUN_MATLAB_PARALLEL_TESTS  The modules in a process pool of MATLAB's
% Parallel Computing Toolbox, in MATLAB only (the CI workflow runs it; put
% the modules' folder, tests/host and this folder on the path first):
% parpool('Processes', 2), and parfor over seeded jobs gives the bits of a
% plain loop for every module, both classes and both plane counts, the work
% done in the workers; a refusal in a worker reaches the client with the
% module's message, from parfor and from parfeval. Prints what a call in a
% thread-based pool (backgroundPool) gives, without checking it. Prints
% each failed check, then 'N passed, N failed', and ends with an error when
% a check failed.
global QUAT_PASSED QUAT_FAILED
QUAT_PASSED = 0;
QUAT_FAILED = 0;
fprintf('MATLAB %s, modules %s, %s and %s\n', version, which('quatmul'), which('signum'), which('quatrot'));
old = gcp('nocreate');
if ~isempty(old)
  delete(old);
end
pool = parpool('Processes', 2);
closer = onCleanup(@() delete(pool));

% The jobs: both classes, both plane counts, sizes on both sides of the
% 2^16 elements where some hosts make large results another way.
sizes = [1 1; 7 13; 300 300];
classes = {'double', 'single'};
As = {};
Bs = {};
seed = 20261220;
for c = 1:numel(classes)
  for K = [3 4]
    for s = 1:size(sizes, 1)
      As{end + 1} = quat_random(classes{c}, [sizes(s, :), K], seed);
      Bs{end + 1} = quat_random(classes{c}, [sizes(s, :), K], seed + 1);
      seed = seed + 2;
    end
  end
end
% quatrot's: T rotations over K points, T-by-K results.
Qs = {};
Vs = {};
for c = 1:numel(classes)
  for s = 1:size(sizes, 1)
    Qs{end + 1} = quat_random(classes{c}, [sizes(s, 1), 1, 4], seed);
    Vs{end + 1} = quat_random(classes{c}, [1, sizes(s, 2), 3], seed + 1);
    seed = seed + 2;
  end
end
n = numel(As);
C = cell(1, n);
S = cell(1, n);
in_worker = false(1, n);
parfor k = 1:n
  C{k} = quatmul(As{k}, Bs{k});
  S{k} = signum(As{k});
  in_worker(k) = ~isempty(getCurrentTask());
end
R = cell(1, numel(Qs));
parfor k = 1:numel(Qs)
  R{k} = quatrot(Qs{k}, Vs{k});
end
for k = 1:numel(Qs)
  [ok, why] = quat_same_bits(R{k}, quatrot(Qs{k}, Vs{k}));
  quat_expect(ok, 'parfor quatrot %s %s: %s', class(Qs{k}), mat2str(size(R{k})), why);
end
for k = 1:n
  what = sprintf('%s %s', class(As{k}), mat2str(size(As{k})));
  [ok, why] = quat_same_bits(C{k}, quatmul(As{k}, Bs{k}));
  quat_expect(ok, 'parfor quatmul %s: %s', what, why);
  [ok, why] = quat_same_bits(S{k}, signum(As{k}));
  quat_expect(ok, 'parfor signum %s: %s', what, why);
end
quat_expect(all(in_worker), 'parfor: %d of %d jobs ran in the client', nnz(~in_worker), n);

% A refusal in a worker, from parfor and from parfeval.
expected = 'Only float and double input arguments are supported.';
X = int32(ones(2, 3, 3));
shown = '(no error)';
try
  parfor k = 1:2
    Y = signum(X);
  end
catch err
  shown = quat_messages_of(err);
end
fprintf('a refusal in parfor shows: %s\n', shown);
quat_expect(~isempty(strfind(shown, expected)), 'parfor refusal: %s', shown);
shown = '(no error)';
f = parfeval(pool, @signum, 1, X);
try
  fetchOutputs(f);
catch err
  shown = quat_messages_of(err);
end
fprintf('a refusal in parfeval shows: %s\n', shown);
quat_expect(~isempty(strfind(shown, expected)), 'parfeval refusal: %s', shown);
quat_expect(quat_same_bits(fetchOutputs(parfeval(pool, @signum, 1, As{1})), signum(As{1})), ...
            'parfeval after a refusal');
f = parfeval(pool, @quatrot, 1, Qs{1}, Qs{1});
shown = '(no error)';
try
  fetchOutputs(f);
catch err
  shown = quat_messages_of(err);
end
quat_expect(~isempty(strfind(shown, sprintf('V must be an MxNx3 array of vectors; it is %s', '1x1x4'))), ...
            'parfeval quatrot refusal: %s', shown);

% What a thread-based pool does with a MEX function, for the log.
try
  T = fetchOutputs(parfeval(backgroundPool, @signum, 1, As{1}));
  fprintf('in backgroundPool, signum returned a %s %s\n', class(T), mat2str(size(T)));
catch err
  fprintf('in backgroundPool, signum: %s\n', quat_messages_of(err));
end
quat_finish();
end

function text = quat_messages_of(err)
% The messages of the error ERR and of its causes (for a worker's error,
% also the remote cause), joined by ' / '.
text = err.message;
causes = {};
if isprop(err, 'cause')
  causes = err.cause;
end
if isprop(err, 'remotecause')
  remote = err.remotecause;
  if ~iscell(remote)
    remote = num2cell(remote);
  end
  causes = [causes(:); remote(:)];
end
for c = 1:numel(causes)
  text = [text ' / ' quat_messages_of(causes{c})];
end
end
