# add_mex_module(NAME SOURCES src... [LIBRARIES lib...] [DEFINITIONS def...]
#                [OUTPUT_NAME name])
#
# Builds one extension module the way a host loads it: on Linux x86-64
# named NAME.mexa64, exporting only mexFunction (version MEX), every other
# symbol local, no SONAME, no RPATH, linked against the host's libmx and
# libmex and the C library only (plus LIBRARIES), each operation rounded on
# its own. On Linux on 64-bit Arm the same file named NAME.mex, Octave's
# name: MATLAB has no Linux on Arm, and to it .mexa64 means Linux x86-64.
# On Windows: NAME.mexw64, a DLL exporting only mexFunction by its plain
# name and importing only libmx.dll, libmex.dll, KERNEL32.dll and the C
# runtime DLL. On macOS: NAME.mexmaca64 on Apple silicon (arm64),
# NAME.mexmaci64 on Intel Macs (x86_64), a Mach-O bundle exporting only
# _mexFunction and linking MATLAB's libmx and libmex through @rpath, as
# MATLAB's own mex links them.
#
# The host libraries are the stand-in's (host/standin), or those of a real
# MATLAB installation when Matlab_ROOT_DIR is given; cross-built for macOS,
# text stubs of MATLAB's. Why this function rather than FindMatlab's
# matlab_add_mex: docs/design.md.

set(Matlab_ROOT_DIR "" CACHE PATH "A MATLAB installation to link the modules against")
if(Matlab_ROOT_DIR)
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  set(MEX_HOST_LIBRARIES ${Matlab_MX_LIBRARY} ${Matlab_MEX_LIBRARY})
elseif(APPLE AND CMAKE_CROSSCOMPILING)
  # Cross-built for macOS on Linux (toolchains/apple-macos.cmake), where no
  # stand-in host is built: the modules link text stubs of libmx and libmex
  # for the build's architecture under MATLAB's install names, exporting
  # the operations the Windows export lists name.
  if(QUAT_X86_64)
    set(stub_target x86_64-macos)
  else()
    set(stub_target arm64-macos)
  endif()
  set(MEX_HOST_LIBRARIES)
  foreach(lib IN ITEMS mx mex)
    set(def ${PROJECT_SOURCE_DIR}/host/lib${lib}.def)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    file(STRINGS ${def} names REGEX "^[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*$")
    list(TRANSFORM names STRIP)
    list(TRANSFORM names PREPEND _)
    list(JOIN names ", " names)
    set(stub ${PROJECT_BINARY_DIR}/host-stubs/lib${lib}.tbd)
    file(CONFIGURE OUTPUT ${stub} @ONLY CONTENT "--- !tapi-tbd
tbd-version:     4
targets:         [ ${stub_target} ]
install-name:    '@rpath/lib${lib}.dylib'
exports:
  - targets:     [ ${stub_target} ]
    symbols:     [ ${names} ]
...
")
    add_library(macos_stub_${lib} SHARED IMPORTED)
    set_target_properties(macos_stub_${lib} PROPERTIES IMPORTED_LOCATION ${stub})
    list(APPEND MEX_HOST_LIBRARIES macos_stub_${lib})
  endforeach()
else()
  set(MEX_HOST_LIBRARIES standin_mx standin_mex)
endif()

set(MEX_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/mex)

# The module file's extension on this target.
if(WIN32)
  set(MEX_SUFFIX .mexw64)
elseif(APPLE AND QUAT_X86_64)
  set(MEX_SUFFIX .mexmaci64)
elseif(APPLE)
  set(MEX_SUFFIX .mexmaca64)
elseif(QUAT_X86_64)
  set(MEX_SUFFIX .mexa64)
else()
  set(MEX_SUFFIX .mex)
endif()

# GNU ld and gold add an absolute symbol named after each version node to
# the dynamic symbol table; lld does not, so mexFunction stays the only
# symbol the module defines. A cross GCC looks for lld only under its
# target's name (aarch64-linux-gnu-ld.lld): it is shown ld.lld in a folder
# of the build tree.
if(NOT WIN32 AND NOT APPLE)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MEX_HAVE_LLD)
  if(MEX_HAVE_LLD)
    set(MEX_LINKER_OPTIONS -fuse-ld=lld)
  else()
    find_program(MEX_LLD ld.lld)
    if(MEX_LLD)
      set(lld_folder ${PROJECT_BINARY_DIR}/lld)
      file(MAKE_DIRECTORY ${lld_folder})
      file(CREATE_LINK ${MEX_LLD} ${lld_folder}/ld.lld SYMBOLIC)
      check_linker_flag(CXX "-B${lld_folder}/ -fuse-ld=lld" MEX_HAVE_LLD_FOLDER)
    endif()
    if(MEX_HAVE_LLD_FOLDER)
      set(MEX_LINKER_OPTIONS -B${lld_folder}/ -fuse-ld=lld)
    else()
      message(WARNING "lld not found: the modules will also define the version symbol MEX")
    endif()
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
    # clang-cl (cl itself cannot compile the kernels' vector extensions).
    target_compile_options(${name} PRIVATE ${QUAT_EXACT_FLAGS_CLANG_CL})
  else()
    # -Wno-psabi: the kernels pass 32-byte vectors between inline functions,
    # whose calling convention never crosses the module boundary.
    target_compile_options(${name} PRIVATE ${QUAT_EXACT_FLAGS} -Wno-psabi)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    SUFFIX ${MEX_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${MEX_OUTPUT_DIRECTORY})
  if(WIN32)
    # mexFunction is exported by its declaration (dllexport in mex.h) and
    # nothing else is. The C runtime DLL holds the maths functions. With
    # MinGW, libgcc and libstdc++ are linked in: the DLL then needs none of
    # their DLLs, and Windows unwinds through its frames from the system's
    # unwind tables (.pdata), whichever runtime the host throws with. No link
    # time in the DLL's header: the same sources give the same file.
    list(REMOVE_ITEM ARG_LIBRARIES m)
    if(MINGW)
      target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++
                          -Wl,--exclude-all-symbols -Wl,--no-insert-timestamp)
    endif()
    target_link_libraries(${name} PRIVATE ${MEX_HOST_LIBRARIES} ${ARG_LIBRARIES})
    return()
  endif()
  if(APPLE)
    # A bundle (a MODULE library is one), its one export named by the list
    # cmake/mex.exports; MATLAB's libraries are linked by their install names
    # (@rpath/libmx.dylib, @rpath/libmex.dylib), which MATLAB resolves, so
    # the file carries no RPATH of its own. No C++ runtime, libSystem alone
    # besides (the maths functions are there); anything else unresolved is a
    # link error, the linker's default. The oldest macOS it loads on is
    # CMAKE_OSX_DEPLOYMENT_TARGET, pinned per architecture in CMakeLists.txt.
    # On x86-64 the kernels ask the CPU through host/x86_cpu.h, which needs
    # no runtime: no compiler runtime's CPU model is linked.
    set_target_properties(${name} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      SKIP_BUILD_RPATH ON
      INSTALL_RPATH ""
      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/mex.exports)
    list(REMOVE_ITEM ARG_LIBRARIES m)
    target_link_options(${name} PRIVATE -nostdlib++
                        -Wl,-exported_symbols_list,${PROJECT_SOURCE_DIR}/cmake/mex.exports)
    target_link_libraries(${name} PRIVATE ${MEX_HOST_LIBRARIES} ${ARG_LIBRARIES})
    return()
  endif()
  set_target_properties(${name} PROPERTIES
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
