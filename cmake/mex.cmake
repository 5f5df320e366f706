# add_mex_module(NAME SOURCES src... [LIBRARIES lib...] [DEFINITIONS def...]
#                [OUTPUT_NAME name])
#
# Builds one extension module the way a host loads it: named NAME.mexa64,
# exporting only mexFunction (version MEX on Linux), every other symbol
# local, no SONAME, no RPATH, linked against the host's libmx and libmex and
# the C library only (plus LIBRARIES), each operation rounded on its own.
# On Windows: NAME.mexw64, a DLL exporting only mexFunction by its plain
# name and importing only libmx.dll, libmex.dll, KERNEL32.dll and the C
# runtime DLL.
#
# The host libraries are the stand-in's (host/standin), or those of a real
# MATLAB installation when Matlab_ROOT_DIR is given.

set(Matlab_ROOT_DIR "" CACHE PATH "A MATLAB installation to link the modules against")
if(Matlab_ROOT_DIR)
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  set(MEX_HOST_LIBRARIES ${Matlab_MX_LIBRARY} ${Matlab_MEX_LIBRARY})
else()
  set(MEX_HOST_LIBRARIES standin_mx standin_mex)
endif()

set(MEX_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/mex)

# GNU ld and gold add an absolute symbol named after each version node to
# the dynamic symbol table; lld does not, so mexFunction stays the only
# symbol the module defines.
if(NOT WIN32)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MEX_HAVE_LLD)
  if(MEX_HAVE_LLD)
    set(MEX_LINKER_OPTIONS -fuse-ld=lld)
  else()
    message(WARNING "lld not found: the modules will also define the version symbol MEX")
  endif()
endif()

function(add_mex_module name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT_NAME" "SOURCES;LIBRARIES;DEFINITIONS")
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  if(MSVC)
    # clang-cl (cl itself cannot compile the kernels' vector extensions):
    # its /fp:precise alone allows contractions.
    target_compile_options(${name} PRIVATE /fp:precise /clang:-ffp-contract=off)
  else()
    # -Wno-psabi: the kernels pass 32-byte vectors between inline functions,
    # whose calling convention never crosses the module boundary.
    target_compile_options(${name} PRIVATE -ffp-contract=off -fno-fast-math -Wno-psabi)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${MEX_OUTPUT_DIRECTORY})
  if(WIN32)
    # mexFunction is exported by its declaration (dllexport in mex.h) and
    # nothing else is. The C runtime DLL holds the maths functions. With
    # MinGW, libgcc and libstdc++ are linked in: the DLL then needs none of
    # their DLLs, and Windows unwinds through its frames from the system's
    # unwind tables (.pdata), whichever runtime the host throws with. No link
    # time in the DLL's header: the same sources give the same file.
    set_target_properties(${name} PROPERTIES SUFFIX .mexw64)
    list(REMOVE_ITEM ARG_LIBRARIES m)
    if(MINGW)
      target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++
                          -Wl,--exclude-all-symbols -Wl,--no-insert-timestamp)
    endif()
    target_link_libraries(${name} PRIVATE ${MEX_HOST_LIBRARIES} ${ARG_LIBRARIES})
    return()
  endif()
  set_target_properties(${name} PROPERTIES
    SUFFIX .mexa64
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    SKIP_BUILD_RPATH ON
    INSTALL_RPATH ""
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/mex.map)
  # No C++ runtime, no libgcc_s (its unwinder must be the host's): the module
  # references only the host libraries and the C library, and -z defs makes
  # anything else a link error rather than a load failure. The static libgcc
  # holds no unwinder; it brings the compiler's CPU model, which the kernels
  # ask whether to run AVX2 and which its constructor fills as the file loads.
  # A sanitizer build leaves the sanitizer runtime (and libFuzzer's coverage
  # hooks) to the program that loads the module, so there -z defs is off.
  set(no_undefined -Wl,-z,defs)
  if(QUAT_SANITIZE)
    set(no_undefined)
  endif()
  target_link_options(${name} PRIVATE
    ${MEX_LINKER_OPTIONS} -nodefaultlibs ${no_undefined} -Wl,--no-as-needed
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/mex.map)
  target_link_libraries(${name} PRIVATE ${MEX_HOST_LIBRARIES} ${ARG_LIBRARIES} c -l:libgcc.a)
endfunction()
