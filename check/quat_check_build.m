function quat_check_build()
% QUAT_CHECK_BUILD()  Run by QUATERNION_MEX_BUILD in a session of its own,
% started in its work folder, which holds this check and its inputs, with
% the modules just built in its subfolder out/: the built quatmul and
% signum against the shipped modules' results, bit for bit. The inputs
% must first be the very numbers the stored digests were made from (on a
% host of either byte order, and where they are read from a cache, see
% QUAT_STORE); then every result of them in both classes must have the
% digest the shipped modules' has (QUAT_MODULE_DIGESTS; a NaN counts as any
% NaN, and no double may be off by the last bit), every documented product
% and signum must be exact, and every refusal must come with the module's
% message and no identifier. The functions are those QUAT_FUNCTIONS names.
% Prints each failure (an error on the way, a module that does not load,
% say, is one, with its own message), then a last line that
% QUATERNION_MEX_BUILD reads; ends with an error when a check failed.
failures = {};
checks = 0;
try
  [failures, checks] = check_all();
catch err
  % Its message on one line (a module that does not load gives three).
  failures{end + 1} = sprintf('the check stopped: %s', regexprep(strtrim(err.message), '\s*[\r\n]+\s*', '; '));
  checks = checks + 1;
end
finish(failures, checks);
end

function [failures, checks] = check_all()
% The checks, in order; the failures' words, and how many were made.
folder = fullfile(pwd, 'out');
addpath(folder);
in_octave = quat_in_octave();
if in_octave
  ext = 'mex';
else
  ext = mexext;
end
failures = {};
checks = 0;
names = quat_functions();
for n = 1:numel(names)
  checks = checks + 1;
  if ~strcmp(which(names{n}), fullfile(folder, [names{n} '.' ext]))
    failures{end + 1} = sprintf('%s comes from %s, not from %s', names{n}, which(names{n}), folder);
  end
end
if ~isempty(failures)
  return;
end

% The random inputs, rich in special values, against the stored digests:
% the table's columns hold quatmul's and signum's (quatrot's has its own,
% below).
table_names = {'quatmul', 'signum'};
[random, products, signums] = quat_value_cases();
table = quat_module_digests();
if size(table, 1) ~= size(random, 1) || ~all(strcmp(table(:, 1), random(:, 1)))
  failures{end + 1} = 'the digest table does not hold the inputs of quat_value_cases';
end
for r = 1:min(size(table, 1), size(random, 1))
  [label, A, B] = random{r, :};
  checks = checks + 1;
  inputs = {quat_digest(A), quat_digest(B)};
  if ~all(strcmp(inputs, table(r, 6:7)))
    failures{end + 1} = sprintf('%s: the inputs are not those of the stored digests (%s and %s)', ...
                                label, inputs{:});
    continue;
  end
  for f = 1:numel(table_names)
    [X, shape] = result_of(table_names{f}, A, B);
    checks = checks + 1;
    if ~strcmp(class(X), class(A)) || ~isequal(size(X), shape)
      failures{end + 1} = sprintf('%s, %s: a %s %s result', table_names{f}, label, class(X), mat2str(size(X)));
    elseif ~strcmp(quat_digest(X), table{r, 1 + f})
      failures{end + 1} = sprintf('%s, %s: results differ from the shipped modules''', table_names{f}, label);
    end
  end
end

% The documented products and signums, exact.
cases = [products(:, [1 4]), cellfun(@(A, B) quatmul(A, B), products(:, 2), products(:, 3), ...
                                     'UniformOutput', false)
         signums(:, [1 3]), cellfun(@(A) signum(A), signums(:, 2), 'UniformOutput', false)];
for r = 1:size(cases, 1)
  checks = checks + 1;
  if ~strcmp(quat_digest(cases{r, 3}), quat_digest(cases{r, 2})) || ...
     ~strcmp(class(cases{r, 3}), class(cases{r, 2})) || ~isequal(size(cases{r, 3}), size(cases{r, 2}))
    failures{end + 1} = sprintf('%s: not the exact result', cases{r, 1});
  end
end

% quatrot's results against its digests, where it is among those built.
if any(strcmp(names, 'quatrot'))
  [~, ~, ~, rotations] = quat_value_cases();
  [~, rotation_table] = quat_module_digests();
  for r = 1:size(rotations, 1)
    [label, Q, V] = rotations{r, :};
    checks = checks + 1;
    if r > size(rotation_table, 1) || ~strcmp(rotation_table{r, 1}, label)
      failures{end + 1} = sprintf('quatrot, %s: no stored digest', label);
    elseif ~all(strcmp({quat_digest(Q), quat_digest(V)}, rotation_table(r, 4:5)))
      failures{end + 1} = sprintf('quatrot, %s: the inputs are not those of the stored digests', label);
    elseif ~strcmp(quat_digest(quatrot(Q, V)), rotation_table{r, 2}) || ~strcmp(class(quatrot(Q, V)), class(Q))
      failures{end + 1} = sprintf('quatrot, %s: results differ from the shipped modules''', label);
    end
  end
end

% Every refusal of the functions built, in the module's words: in GNU
% Octave after the name, in MATLAB bare; with the module's identifier
% (quatmul and signum have none).
[refusals, A3, A4] = quat_refusal_cases(); %#ok<ASGLU> the calls use A3 and A4
for r = 1:size(refusals, 1)
  call = refusals{r, 1};
  expected = refusals{r, 2};
  name = regexp(call, ['(' strjoin(names, '|') ')\('], 'tokens', 'once');
  if isempty(name)
    continue;
  end
  if in_octave
    expected = [name{1} ': ' expected];
  end
  message = '(no error)';
  identifier = '';
  try
    eval([call ';']);
  catch err
    message = err.message;
    identifier = err.identifier;
  end
  checks = checks + 1;
  if ~strcmp(message, expected) || ~strcmp(identifier, refusals{r, 3})
    failures{end + 1} = sprintf('%s: ''%s'' (identifier ''%s''), expected ''%s'' (''%s'')', call, message, ...
                                identifier, expected, refusals{r, 3});
  end
end
end

function [X, shape] = result_of(name, A, B)
% The function NAME of the check's inputs A and B, and the size its result
% must have: its column of the digest table.
switch name
  case 'quatmul'
    X = quatmul(A, B);
    shape = [size(A, 1), size(A, 2), 4];
  case 'signum'
    X = signum(A);
    shape = size(A);
  otherwise
    error('quat_check_build: no check of %s''s results', name);
end
end

function finish(failures, checks)
for f = 1:min(numel(failures), 10)
  fprintf('FAIL: %s\n', failures{f});
end
if numel(failures) > 10
  fprintf('FAIL: and %d more\n', numel(failures) - 10);
end
fprintf('quat_check_build: %d of %d checks failed\n', numel(failures), checks);
if ~isempty(failures)
  error('quat_check_build: %d of %d checks failed', numel(failures), checks);
end
end
