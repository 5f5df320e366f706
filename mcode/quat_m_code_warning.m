function quat_m_code_warning()
% QUAT_M_CODE_WARNING()  Called by the M files of quaternion-mex
% (private/quat_functions.m names them) after each call they serve, where
% no module file serves the host: warns the first time in the process
% (again after clear functions, which forgets it), with the identifier
% quaternion_mex:portable, which turns it off. Three lines: the host, what
% its results are and, in GNU Octave, why no module file serves (a shipped
% file that does not match its record, named; the host's reason where
% loading failed; a folder on a file system that does not run code; why
% modules built here were set aside) and advice the reader can follow (the
% folder's loader gives both: private/quat_load_bridge.m), in MATLAB how to
% build the modules; the command that turns it off.
persistent warned
if ~isempty(warned)
  return;
end
warned = true;
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  host = sprintf('GNU Octave %s on %s', OCTAVE_VERSION, __octave_config_info__('canonical_host_type'));
  % A folder of the M code alone has no loader.
  try
    advice = quat_load_bridge('advice');
  catch
    advice = 'quaternion_mex_build builds them with this Octave''s compiler';
  end
else
  host = sprintf('MATLAB %s on %s', version, computer());
  advice = 'quaternion_mex_build builds them with this MATLAB''s compiler';
end
names = quat_functions();
if numel(names) > 1
  names = [sprintf('%s, ', names{1:end - 2}), names{end - 1}, ' and ', names{end}];
else
  names = names{1};
end
text = sprintf(['%s run as M code: no module file of quaternion-mex serves %s.\n', ...
                'Results come from the host''s own arithmetic, slower than the modules''; %s.\n', ...
                'To turn this warning off: warning(''off'', ''quaternion_mex:portable'')'], names, host, advice);
% Without the place it was raised from.
backtrace = warning('query', 'backtrace');
warning('off', 'backtrace');
warning('quaternion_mex:portable', '%s', text);
warning(backtrace);
end
