function quat_expect(ok, varargin)
% QUAT_EXPECT(OK, FORMAT, ...) counts one check, passed when OK is true;
% a failed one is reported with the message SPRINTF(FORMAT, ...). The
% counts are reported, and the run failed, by QUAT_FINISH.
global QUAT_PASSED QUAT_FAILED
if isempty(QUAT_PASSED)
  QUAT_PASSED = 0;
  QUAT_FAILED = 0;
end
if ok
  QUAT_PASSED = QUAT_PASSED + 1;
else
  QUAT_FAILED = QUAT_FAILED + 1;
  fprintf('FAIL: %s\n', sprintf(varargin{:}));
end
end
