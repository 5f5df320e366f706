function [message, identifier] = quat_error_of(code, name)
% [MESSAGE, IDENTIFIER] = QUAT_ERROR_OF(CODE, NAME) evaluates CODE in the caller's
% workspace and returns the message of the error it raises in the form
% both hosts share: the message the function NAME raised. MATLAB gives the
% bare message in ME.message (and shows it under 'Error using NAME');
% GNU Octave prefixes a MEX function's message with 'NAME: ' in both, and
% a message without that prefix is returned whole, so that it matches no
% message of NAME's. '(no error)' when CODE raises none. IDENTIFIER: the
% error's identifier, '' where it has none.
message = '(no error)';
identifier = '';
try
  evalin('caller', [code ';']);
catch err
  message = err.message;
  identifier = err.identifier;
  prefix = [name ': '];
  if quat_in_octave() && strncmp(message, prefix, numel(prefix))
    message = message(numel(prefix) + 1:end);
  elseif quat_in_octave()
    message = ['(not raised by ' name ') ' message];
  end
end
end
