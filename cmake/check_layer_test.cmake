# The layer check against a scratch tree: a header of the layer below and a
# system header pass, and one from above fails, named with its file and line;
# so does a header below that a file must not see, however it comes in.
#
#   cmake -D SCRATCH=DIR -P check_layer_test.cmake

cmake_minimum_required(VERSION 3.25)

set(check ${CMAKE_CURRENT_LIST_DIR}/check_layer.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(WRITE ${SCRATCH}/trees/kept.h "#pragma once\n\n#include <array>\n#include \"io/console.h\"\n#include \"trees/labels.h\"\n")
file(WRITE ${SCRATCH}/trees/kept_test.cc "#include \"driver/tutor.h\"\n")

function(run_check expect_failure)
  execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${SCRATCH} -D LAYER=trees -D BELOW=io -D REFUSE=${REFUSE}
    -P ${check}
    RESULT_VARIABLE result ERROR_VARIABLE said)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "a header from above passed the check")
  endif()
  if(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed a layer that keeps to its own and the one below:\n${said}")
  endif()
  set(said "${said}" PARENT_SCOPE)
endfunction()

run_check(FALSE)

file(WRITE ${SCRATCH}/trees/broken.cc "// [a; b]\n\n  #  include \"driver/session.h\"\n")
run_check(TRUE)
if(NOT said MATCHES "trees/broken\\.cc:3: includes \"driver/session\\.h\"")
  message(FATAL_ERROR "the check did not name the file, its line and the header:\n${said}")
endif()

# A file that must not see a header refuses it through another header too,
# and passes once it no longer sees it.
file(REMOVE ${SCRATCH}/trees/broken.cc)
file(WRITE ${SCRATCH}/io/tables.h "#pragma once\n")
file(WRITE ${SCRATCH}/io/nodes.h "#pragma once\n")
file(WRITE ${SCRATCH}/io/labels.h "#pragma once\n\n#include \"io/tables.h\"\n")
file(WRITE ${SCRATCH}/trees/walk.h "#pragma once\n\n#include \"io/nodes.h\"\n")
file(WRITE ${SCRATCH}/trees/walk.cc "#include \"trees/walk.h\"\n#include \"trees/kept.h\"\n")
file(WRITE ${SCRATCH}/trees/kept.h "#pragma once\n\n#include <array>\n#include \"io/labels.h\"\n")
set(REFUSE walk.cc:io/tables.h)
run_check(TRUE)
if(NOT said MATCHES "trees/walk\\.cc: sees \"io/tables\\.h\"")
  message(FATAL_ERROR "the check did not name the file and the header it must not see:\n${said}")
endif()
file(WRITE ${SCRATCH}/trees/kept.h "#pragma once\n\n#include <array>\n#include \"io/nodes.h\"\n")
run_check(FALSE)
