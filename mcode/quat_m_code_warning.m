function quat_m_code_warning()
% QUAT_M_CODE_WARNING()  Called by quatmul.m and signum.m after each call
% they serve, where no module file serves the host: warns the first time in
% the process (again after clear functions, which forgets it), with the
% identifier quaternion_mex:portable, which turns it off. Three lines: the
% host, what its results are and how to get the modules (in GNU Octave,
% why modules built here were set aside, if they were), the command that
% turns it off.
persistent warned
if ~isempty(warned)
  return;
end
warned = true;
folder = fileparts(fileparts(mfilename('fullpath')));
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  host = sprintf('GNU Octave %s on %s', OCTAVE_VERSION, computer());
  % What became of modules built here for this Octave, if any (a folder
  % of the M code alone has no loader).
  try
    built = quat_load_bridge('why not built');
  catch
    built = '';
  end
  if isfolder(fullfile(folder, 'packinfo'))
    build = 'install the package again with a compiler (on Debian and Ubuntu, octave-dev)';
  else
    build = 'quaternion_mex_build builds them with this Octave''s compiler';
  end
else
  host = sprintf('MATLAB %s on %s', version, computer());
  built = '';
  build = 'quaternion_mex_build builds them with this MATLAB''s compiler';
end
if ~isempty(built)
  build = sprintf('%s; %s', built, build);
end
names = quat_functions();
text = sprintf(['%s run as M code: no module file of quaternion-mex serves %s.\n', ...
                'Results come from the host''s own arithmetic, slower than the modules''; %s.\n', ...
                'To turn this warning off: warning(''off'', ''quaternion_mex:portable'')'], ...
               [strjoin(names(1:end - 1), ', ') ' and ' names{end}], host, build);
% Without the place it was raised from.
backtrace = warning('query', 'backtrace');
warning('off', 'backtrace');
warning('quaternion_mex:portable', '%s', text);
warning(backtrace);
end
