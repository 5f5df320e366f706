# Included by tests/CMakeLists.txt: the modules from several threads at once
# and on arrays past the 32-bit bound, and the test programs under valgrind.
# Under QEMU an array past the bound takes up to a minute rather than
# seconds: there each module meets one, its single-precision case, beside
# the threads.
find_package(Threads REQUIRED)
if(QUAT_EMULATED)
  set(robust_test_filter --gtest_filter=*Threads*:*Beyond32Bit.*Single)
endif()
add_module_test(quatmul_robust_tests ${CMAKE_CURRENT_LIST_DIR}/quatmul_robust_test.cpp quatmul ${robust_test_filter})
add_module_test(signum_robust_tests ${CMAKE_CURRENT_LIST_DIR}/signum_robust_test.cpp signum ${robust_test_filter})
add_module_test(quatrot_robust_tests ${CMAKE_CURRENT_LIST_DIR}/quatrot_robust_test.cpp quatrot ${robust_test_filter}
                WITH quatmul)
foreach(program IN ITEMS quatmul_robust_tests signum_robust_tests quatrot_robust_tests)
  target_link_libraries(${program} PRIVATE Threads::Threads)
endforeach()

# Memory checking of the plain build: every test program once under
# valgrind's memcheck, any invalid read or write, use of an uninitialised
# value or definite leak failing it. The arrays past the 32-bit bound are
# left out: valgrind cannot map their address range. Not under QEMU either:
# valgrind runs programs of its own machine only.
if(NOT QUAT_SANITIZE AND NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  find_program(VALGRIND_COMMAND valgrind)
  if(VALGRIND_COMMAND)
    # program:module[:the module it is held to]
    foreach(pair IN ITEMS quatmul_tests:quatmul signum_tests:signum quatrot_tests:quatrot:quatmul
                          quatmul_robust_tests:quatmul signum_robust_tests:signum
                          quatrot_robust_tests:quatrot:quatmul)
      string(REPLACE ":" ";" pair ${pair})
      list(GET pair 0 program)
      list(GET pair 1 module)
      set(others)
      list(LENGTH pair length)
      if(length EQUAL 3)
        list(GET pair 2 other)
        set(others $<TARGET_FILE:${other}>)
      endif()
      add_test(NAME ${program}_memcheck
               COMMAND ${VALGRIND_COMMAND} --tool=memcheck --error-exitcode=1 --leak-check=full
                       --errors-for-leak-kinds=definite --show-leak-kinds=definite -q
                       $<TARGET_FILE:${program}> --gtest_filter=-*Beyond32Bit*:*OnLargeArrays*
                       $<TARGET_FILE:${module}> ${others})
      set_tests_properties(${program}_memcheck PROPERTIES LABELS valgrind)
    endforeach()
  else()
    message(STATUS "valgrind not found: no memory checking of the test programs")
  endif()
endif()
