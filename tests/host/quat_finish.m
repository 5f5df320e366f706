function quat_finish()
% QUAT_FINISH() prints 'N passed, N failed' for the checks counted by
% QUAT_EXPECT since the counts were last reset, resets them, and ends with
% an error when a check failed or none ran, so that the caller (a CI step,
% octave-cli, matlab -batch) fails.
global QUAT_PASSED QUAT_FAILED
passed = 0;
failed = 0;
if ~isempty(QUAT_PASSED)
  passed = QUAT_PASSED;
  failed = QUAT_FAILED;
end
QUAT_PASSED = 0;
QUAT_FAILED = 0;
fprintf('%d passed, %d failed\n', passed, failed);
if failed > 0
  error('%d of %d checks failed', failed, passed + failed);
elseif passed == 0
  error('no checks ran');
end
end
