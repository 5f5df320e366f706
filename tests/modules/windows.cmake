# The Windows side of the tests: GoogleTest for the target, the Wine fixture
# the test programs run in, and the checks of the module DLLs.

# GoogleTest for the target, built from its sources here.
include(${CMAKE_CURRENT_LIST_DIR}/googletest.cmake)
if(MINGW AND TARGET gtest)
  # This compiler's win32 thread model has no std::mutex, which GoogleTest's
  # Notification uses: it gets one built on a Windows event instead.
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <mutex>
                             int main() { std::mutex m; m.lock(); m.unlock(); }"
                            QUAT_HAVE_STD_MUTEX)
  if(NOT QUAT_HAVE_STD_MUTEX)
    target_compile_options(gtest PUBLIC
                           "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/win32_notification.h")
  endif()
endif()

# Under Wine (cross-built, toolchains/mingw-w64-x86_64.cmake): one persistent
# wineserver for the prefix while the test programs run, so that none of
# them waits for a server to start or to linger after it; stopped after the
# last of them. add_module_test makes each test program require it.
if(CMAKE_CROSSCOMPILING AND WINE_PREFIX)
  add_test(NAME wine_start COMMAND sh ${WINE_SCRIPT} start ${WINE_PREFIX})
  add_test(NAME wine_stop COMMAND sh ${WINE_SCRIPT} stop ${WINE_PREFIX})
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
  set(QUAT_WINE_FIXTURE wine)
endif()

# The module DLLs themselves: exactly mexFunction exported, only the host's
# DLLs and the system's imported, unwind tables, no FMA.
if(MINGW)
  add_test(NAME quatmul_dll
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/files/check_windows_module.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:quatmul> libmx.dll libmex.dll KERNEL32.dll msvcrt.dll)
  add_test(NAME signum_dll
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/files/check_windows_module.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:signum> libmx.dll libmex.dll KERNEL32.dll msvcrt.dll)
  add_test(NAME quatrot_dll
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/files/check_windows_module.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:quatrot> libmx.dll libmex.dll KERNEL32.dll msvcrt.dll)
endif()
