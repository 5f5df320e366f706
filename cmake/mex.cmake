# add_mex_module(NAME SOURCES src... [LIBRARIES lib...] [DEFINITIONS def...]
#                [OUTPUT_NAME name])
#
# Builds one extension module the way a host loads it: named NAME.mexa64,
# exporting only mexFunction (version MEX on Linux), every other symbol
# local, no SONAME, no RPATH, linked against the host's libmx and libmex and
# the C library only (plus LIBRARIES), each operation rounded on its own.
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
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld MEX_HAVE_LLD)
if(MEX_HAVE_LLD)
  set(MEX_LINKER_OPTIONS -fuse-ld=lld)
else()
  message(WARNING "lld not found: the modules will also define the version symbol MEX")
endif()

function(add_mex_module name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT_NAME" "SOURCES;LIBRARIES;DEFINITIONS")
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  # -Wno-psabi: the kernels pass 32-byte vectors between inline functions, whose
  # calling convention never crosses the module boundary.
  target_compile_options(${name} PRIVATE -ffp-contract=off -fno-fast-math -Wno-psabi)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    SUFFIX .mexa64
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    SKIP_BUILD_RPATH ON
    INSTALL_RPATH ""
    LIBRARY_OUTPUT_DIRECTORY ${MEX_OUTPUT_DIRECTORY}
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/mex.map)
  # No C++ runtime, no libgcc (its unwinder must be the host's): the module
  # references only the host libraries and the C library, and -z defs makes
  # anything else a link error rather than a load failure.
  target_link_options(${name} PRIVATE
    ${MEX_LINKER_OPTIONS} -nodefaultlibs -Wl,-z,defs -Wl,--no-as-needed
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/mex.map)
  target_link_libraries(${name} PRIVATE ${MEX_HOST_LIBRARIES} ${ARG_LIBRARIES} c)
endfunction()
