# cmake -DTABLE=FILE -DSENTENCE=FILE -DHOSTS=docs/hosts.md -DREADME=release/README.md.in -P check_hosts.cmake
# docs/hosts.md holds between its two host-matrix marks exactly the table
# in TABLE, and the release's README the sentence in SENTENCE (the
# README's line breaks and spaces taken as one space): both as
# tests/hosts.cmake renders its host matrix.
file(READ ${TABLE} table)
file(READ ${SENTENCE} sentence)
file(READ ${HOSTS} hosts)
file(READ ${README} readme)
set(begin "<!-- the host matrix (tests/hosts.cmake): the test hosts_docs holds this table to it -->")
set(end "<!-- end of the host matrix -->")
set(failed OFF)
string(FIND "${hosts}" "${begin}\n" first)
string(FIND "${hosts}" "${end}" last)
if(first EQUAL -1 OR last EQUAL -1 OR last LESS first)
  message(SEND_ERROR "${HOSTS} has not the lines\n${begin}\n...\n${end}")
else()
  string(LENGTH "${begin}\n" skip)
  math(EXPR from "${first} + ${skip}")
  math(EXPR length "${last} - ${from}")
  string(SUBSTRING "${hosts}" ${from} ${length} block)
  if(NOT block STREQUAL table)
    message(SEND_ERROR "${HOSTS}'s table of GNU Octave on Linux is not the host matrix's. Expected:\n${table}"
                       "Found:\n${block}")
  endif()
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${readme}")
string(FIND "${flat}" "${sentence}" at)
if(at EQUAL -1)
  message(SEND_ERROR "${README} does not state the tested Octaves as the host matrix has them:\n${sentence}")
endif()
