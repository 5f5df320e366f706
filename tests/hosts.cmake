# The host matrix: every GNU Octave on Linux the tests run in, one row each.
# The first row is the machine's own Octave (Debian 12's, as in CI), with
# no tree; each other row is a Debian tree made by tests/chroot/make.sh in
# the trees' cache, whose Octave runs the groups of tests its last column
# names (tests/chroot registers them). The Octave column is documentation
# (docs/hosts.md and the release's README are held to it by the test
# hosts_docs; octave_version_SUFFIX holds it to each tree's running
# Octave): what a test expects follows the version and MEX interface of the
# Octave it meets, never this table.
#
# Columns: the Debian suite; its CPU (Debian's name); Octave's development
# package the tree holds (- for none; with one, pkg install builds the
# modules); the Octave version that suite ships; the groups of tests, comma-
# separated:
#   machine   none registered here: the machine's own Octave runs every test
#   octave    the Octave tests (tests/octave, tests/host through them) on the
#             folder of this CPU's build (the arm64 build's for arm64)
#   readme    the README's examples
#   release   the release zip's folder and the package; on a CPU the archives
#             hold no files for, in a tree without a development package,
#             served by the M files (pkg install says there is no compiler)
#   built     the package with the modules built at install (on a CPU the
#             archives hold files for, the package without its CPU folders)
#   parallel  the parallel package's tests (the tree holds the package)
#   faults    quaternion_mex_build under the faults a user meets
#             (tests/compile/check_build_faults.sh in-tree: without the
#             rows that need a mount or name processes across sessions)
# A tree is named SUITE-CPU, or SUITE-CPU-dev where an earlier row took that
# name; its tests end in _SUITE on amd64, _SUITE_CPU on other CPUs, but
# octave_version_TREE, which holds the tree's Octave to the Octave column.
set(QUAT_HOST_MATRIX
  # suite   CPU    development    Octave  tests
  bookworm  amd64  octave-dev     7.3     machine
  trixie    amd64  octave-dev     9.4     octave,readme,release,built,parallel
  forky     amd64  octave-dev     11.3    octave,readme,release,built,parallel,faults
  bullseye  amd64  liboctave-dev  6.2     octave,readme,release,built
  bookworm  arm64  -              7.3     octave,release
  forky     arm64  -              11.3    octave,release
  bookworm  i386   -              7.3     release
  bookworm  i386   octave-dev     7.3     built
  forky     s390x  octave-dev     11.3    built
)
# The CPUs whose modules the archives hold (the x86-64 and arm64 builds').
set(QUAT_SHIPPED_CPUS amd64 arm64)

# quat_host_matrix(): the rows, as QUAT_HOSTS (machine, then the trees'
# names) and for each NAME in it QUAT_HOST_NAME_{SUITE,CPU,DEV,OCTAVE,TESTS,
# SUFFIX}, in the caller.
macro(quat_host_matrix)
  list(LENGTH QUAT_HOST_MATRIX _quat_cells)
  math(EXPR _quat_rem "${_quat_cells} % 5")
  if(NOT _quat_rem EQUAL 0)
    message(FATAL_ERROR "tests/hosts.cmake: QUAT_HOST_MATRIX has ${_quat_cells} cells, not 5 a row")
  endif()
  set(QUAT_HOSTS)
  math(EXPR _quat_last "${_quat_cells} - 1")
  foreach(_quat_i RANGE 0 ${_quat_last} 5)
    math(EXPR _quat_j "${_quat_i} + 4")
    set(_quat_row)
    foreach(_quat_k RANGE ${_quat_i} ${_quat_j})
      list(GET QUAT_HOST_MATRIX ${_quat_k} _quat_cell)
      list(APPEND _quat_row ${_quat_cell})
    endforeach()
    list(GET _quat_row 0 _quat_suite)
    list(GET _quat_row 1 _quat_cpu)
    list(GET _quat_row 4 _quat_tests)
    if(_quat_tests STREQUAL "machine")
      set(_quat_name machine)
      set(_quat_suffix "")
    else()
      set(_quat_name ${_quat_suite}-${_quat_cpu})
      if(_quat_name IN_LIST QUAT_HOSTS)
        set(_quat_name ${_quat_name}-dev)
      endif()
      set(_quat_suffix _${_quat_suite})
      if(NOT _quat_cpu STREQUAL "amd64")
        set(_quat_suffix _${_quat_suite}_${_quat_cpu})
      endif()
    endif()
    list(APPEND QUAT_HOSTS ${_quat_name})
    set(QUAT_HOST_${_quat_name}_SUITE ${_quat_suite})
    set(QUAT_HOST_${_quat_name}_CPU ${_quat_cpu})
    list(GET _quat_row 2 QUAT_HOST_${_quat_name}_DEV)
    if(QUAT_HOST_${_quat_name}_DEV STREQUAL "-")
      set(QUAT_HOST_${_quat_name}_DEV "")
    endif()
    list(GET _quat_row 3 QUAT_HOST_${_quat_name}_OCTAVE)
    string(REPLACE "," ";" QUAT_HOST_${_quat_name}_TESTS "${_quat_tests}")
    set(QUAT_HOST_${_quat_name}_SUFFIX "${_quat_suffix}")
    # Whether the archives hold modules for its CPU; whether QEMU runs it.
    set(QUAT_HOST_${_quat_name}_SHIPPED OFF)
    if(_quat_cpu IN_LIST QUAT_SHIPPED_CPUS)
      set(QUAT_HOST_${_quat_name}_SHIPPED ON)
    endif()
    set(QUAT_HOST_${_quat_name}_EMULATED ON)
    if(_quat_cpu STREQUAL "amd64" OR _quat_cpu STREQUAL "i386")
      set(QUAT_HOST_${_quat_name}_EMULATED OFF)
    endif()
  endforeach()
endmacro()

# The CPUs as the docs name them.
set(QUAT_CPU_NAME_amd64 "x86-64")
set(QUAT_CPU_NAME_arm64 "arm64")
set(QUAT_CPU_NAME_i386 "32-bit x86 (i386)")
set(QUAT_CPU_NAME_s390x "s390x (big-endian)")

# quat_hosts_docs(TABLE SENTENCE): the host matrix as docs/hosts.md's table
# of GNU Octave on Linux (TABLE) and as the release's README states it
# (SENTENCE), in the caller's variables of those names.
function(quat_hosts_docs table_var sentence_var)
  quat_host_matrix()
  set(table "| Octave | Debian suite, CPU | development package | tree | what runs there |\n")
  string(APPEND table "| --- | --- | --- | --- | --- |\n")
  set(cpus)
  foreach(name IN LISTS QUAT_HOSTS)
    set(suite ${QUAT_HOST_${name}_SUITE})
    set(cpu ${QUAT_HOST_${name}_CPU})
    set(dev ${QUAT_HOST_${name}_DEV})
    set(octave ${QUAT_HOST_${name}_OCTAVE})
    set(shipped ${QUAT_HOST_${name}_SHIPPED})
    set(what)
    set(serves)
    foreach(group IN LISTS QUAT_HOST_${name}_TESTS)
      if(group STREQUAL "machine")
        list(APPEND what "every test of the release preset and the package step: the module tests, the host tests, the Octave tests and the rest ([testing.md](testing.md))")
        list(APPEND serves "the shipped modules" "modules built at install")
      elseif(group STREQUAL "octave")
        list(APPEND what "the Octave tests on the ${QUAT_CPU_NAME_${cpu}} build's folder")
        list(APPEND serves "the shipped modules")
      elseif(group STREQUAL "readme")
        list(APPEND what "the README's examples")
      elseif(group STREQUAL "release" AND shipped)
        list(APPEND what "the release zip and package, served by the shipped modules")
        list(APPEND serves "the shipped modules")
      elseif(group STREQUAL "release")
        list(APPEND what "the release zip and package, served by the M files (no compiler)")
        list(APPEND serves "the M files")
      elseif(group STREQUAL "built" AND shipped)
        list(APPEND what "the package without its CPU folders, the modules built at install")
        list(APPEND serves "modules built at install")
      elseif(group STREQUAL "built")
        list(APPEND what "the package, the modules built at install")
        list(APPEND serves "modules built at install")
      elseif(group STREQUAL "parallel")
        list(APPEND what "the parallel package's tests")
      elseif(group STREQUAL "faults")
        list(APPEND what "`quaternion_mex_build` under the faults a user meets, but the full disk and the killed build")
      endif()
    endforeach()
    list(JOIN what "; " what)
    if(QUAT_HOST_${name}_EMULATED)
      string(APPEND what " (under QEMU)")
    endif()
    set(tree "`${name}`")
    if(name STREQUAL "machine")
      set(tree "none: the machine's own")
    endif()
    if(NOT dev)
      set(dev "none")
    else()
      set(dev "`${dev}`")
    endif()
    string(APPEND table "| ${octave} | ${suite}, ${cpu} | ${dev} | ${tree} | ${what} |\n")
    if(NOT cpu IN_LIST cpus)
      list(APPEND cpus ${cpu})
    endif()
    list(APPEND versions_${cpu} ${octave})
    list(APPEND serves_${cpu} ${serves})
  endforeach()
  # Per CPU: its versions, lowest first, and what served there.
  set(parts)
  foreach(cpu IN LISTS cpus)
    list(REMOVE_DUPLICATES versions_${cpu})
    list(SORT versions_${cpu} COMPARE NATURAL)
    list(REMOVE_DUPLICATES serves_${cpu})
    foreach(list_var IN ITEMS versions_${cpu} serves_${cpu})
      list(LENGTH ${list_var} count)
      if(count GREATER 1)
        list(POP_BACK ${list_var} last)
        list(JOIN ${list_var} ", " head)
        set(${list_var} "${head} and ${last}")
      endif()
    endforeach()
    list(APPEND parts "${QUAT_CPU_NAME_${cpu}}: ${versions_${cpu}}, with ${serves_${cpu}}")
  endforeach()
  list(JOIN parts "; on " sentence)
  set(${table_var} "${table}" PARENT_SCOPE)
  set(${sentence_var} "GNU Octave on Linux ${sentence}." PARENT_SCOPE)
endfunction()
