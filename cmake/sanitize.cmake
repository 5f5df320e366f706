# Sanitizer and fuzz builds (presets asan and fuzz).
#
# QUAT_SANITIZE builds everything (modules, stand-in host, tests) with
# AddressSanitizer and UndefinedBehaviorSanitizer; undefined behaviour ends
# the program instead of printing and going on. The stand-in host gives each
# array exactly the bytes its elements need (host/standin/mx.cpp), so one
# element past the end is caught; the module files take the sanitizer
# runtime from the program that loads them (cmake/mex.cmake), and their
# checks are left to the release build (tests/CMakeLists.txt).
#
# QUAT_FUZZ (clang, implies QUAT_SANITIZE) also instruments everything for
# libFuzzer's coverage feedback and builds the fuzz targets in fuzz/.
option(QUAT_SANITIZE "Build everything with ASan and UBSan" OFF)
option(QUAT_FUZZ "Build the libFuzzer targets (clang), with ASan and UBSan" OFF)

if(QUAT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUAT_FUZZ needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++")
  endif()
  set(QUAT_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QUAT_SANITIZE)
  set(QUAT_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${QUAT_SANITIZER_FLAGS} -fno-omit-frame-pointer -g)
  add_link_options(${QUAT_SANITIZER_FLAGS})
endif()
