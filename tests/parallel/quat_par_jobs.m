function [names, args, refusals] = quat_par_jobs()
% [NAMES, ARGS, REFUSALS] = QUAT_PAR_JOBS(): the seeded work the parallel
% tests hand out, one job an element of the three cell arrays: the module
% to call, its arguments, and '' or the message of the module's refusal of
% that call. Every function, both classes, both plane counts, sizes on both
% sides of the bridge's threshold for results made by the interpreter (for
% quatrot T rotations over K points, T-by-K results), and refusals among
% them.
names = {};
args = {};
refusals = {};
sizes = [1 1; 7 13; 300 300];
classes = {'double', 'single'};
seed = 20261219;
for c = 1:numel(classes)
  for K = [3 4]
    for s = 1:size(sizes, 1)
      sz = [sizes(s, :), K];
      A = quat_random(classes{c}, sz, seed);
      B = quat_random(classes{c}, sz, seed + 1);
      seed = seed + 2;
      names = [names, {'quatmul', 'signum'}];
      args = [args, {{A, B}, {A}}];
      refusals = [refusals, {'', ''}];
    end
  end
end
for c = 1:numel(classes)
  for s = 1:size(sizes, 1)
    Q = quat_random(classes{c}, [sizes(s, 1), 1, 4], seed);
    V = quat_random(classes{c}, [1, sizes(s, 2), 3], seed + 1);
    seed = seed + 2;
    names = [names, {'quatrot'}];
    args = [args, {{Q, V}}];
    refusals = [refusals, {''}];
  end
end
A3 = quat_random('double', [4 5 3], 1);
A4 = quat_random('double', [4 5 4], 2);
names = [names, {'quatmul', 'quatmul', 'signum', 'signum'}];
args = [args, {{A4, A3}, {A4, single(A4)}, {int32(A3)}, {A3, A3}}];
refusals = [refusals, {'A and B have to be MxNx3 or MxNx4 matrices', ...
                       'A and B have to be of the same class', ...
                       'Only float and double input arguments are supported.', ...
                       'input arguments: A'}];
names = [names, {'quatrot'}];
args = [args, {{A4, A4}}];
refusals = [refusals, {sprintf('V must be an MxNx3 array of vectors; it is %s', '4x5x4')}];
end
