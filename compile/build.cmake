# What building where no shipped module file serves takes, written once:
# the folder ships these sources in source/ (folder/CMakeLists.txt), and
# its private/quat_build_config.m (from quat_build_config.m.in) gives
# quaternion_mex_build their names and the flags below; tests/compile
# compiles them as Octave for Windows would. Included once QUAT_FUNCTIONS
# (check/quat_functions.m) is known: one module NAME/NAME.cpp each.

# The sources, each as it is named in source/: the modules, the bridge to
# Octave's extents, our mex.h (beside them, so that #include "mex.h" takes
# ours over the host's), the kernels' shared lanes and loop and the CPU
# check it includes.
set(QUAT_BUILD_SOURCES)
foreach(module IN LISTS QUAT_FUNCTIONS)
  list(APPEND QUAT_BUILD_SOURCES ${PROJECT_SOURCE_DIR}/${module}/${module}.cpp ${module}.cpp)
endforeach()
list(APPEND QUAT_BUILD_SOURCES
  ${PROJECT_SOURCE_DIR}/host/octave/mx.cpp   mx.cpp
  ${PROJECT_SOURCE_DIR}/host/mex.h           mex.h
  ${PROJECT_SOURCE_DIR}/host/lanes.h         lanes.h
  ${PROJECT_SOURCE_DIR}/host/x86_cpu.h       x86_cpu.h)
# The bridge (Octave only), linked into each module.
set(QUAT_BUILD_BRIDGE_SOURCE mx.cpp)

# Octave's flags, which replace its default CXXFLAGS: every operation
# rounded on its own (no contraction, no fast maths), nothing exported but
# what the sources mark, and no note on the ABI of vector arguments; on
# 32-bit x86, SSE2 arithmetic rather than the x87's, which rounds doubles
# twice.
set(QUAT_BUILD_OCTAVE_FLAGS -O2 -std=gnu++17 ${QUAT_EXACT_FLAGS} -fvisibility=hidden -Wno-psabi)
set(QUAT_BUILD_OCTAVE_X86_32_FLAGS -msse2 -mfpmath=sse)
# MATLAB's, added to mex's own CXXFLAGS.
set(QUAT_BUILD_MATLAB_FLAGS -std=c++17 ${QUAT_EXACT_FLAGS} -Wno-psabi)

# The same as text for quat_build_config.m.in: M cell arrays and strings.
function(quat_m_cell out)
  list(TRANSFORM ARGN PREPEND "'")
  list(TRANSFORM ARGN APPEND "'")
  list(JOIN ARGN ", " text)
  set(${out} "{${text}}" PARENT_SCOPE)
endfunction()
set(names)
set(pairs ${QUAT_BUILD_SOURCES})
while(pairs)
  list(POP_FRONT pairs source name)
  list(APPEND names ${name})
endwhile()
quat_m_cell(QUAT_BUILD_SOURCE_LIST ${names})
quat_m_cell(QUAT_BUILD_FUNCTION_LIST ${QUAT_FUNCTIONS})
list(JOIN QUAT_BUILD_OCTAVE_FLAGS " " QUAT_BUILD_OCTAVE_FLAG_TEXT)
list(JOIN QUAT_BUILD_OCTAVE_X86_32_FLAGS " " QUAT_BUILD_OCTAVE_X86_32_FLAG_TEXT)
list(JOIN QUAT_BUILD_MATLAB_FLAGS " " QUAT_BUILD_MATLAB_FLAG_TEXT)
unset(names)
unset(pairs)
