# Configures the project in a scratch folder where it can find none of the
# tools the tests need: the programs (no search path at all), GoogleTest and
# libfaketime (their folders ignored). Each missing tool is named with the
# tests it turns off, and only the tests that need none of them are left;
# with TREVIKO_REQUIRE_TEST_TOOLS on, the same configure fails naming one.
#
#   cmake -D SOURCE_DIR=DIR -D SCRATCH=DIR -D GENERATOR=NAME -D MAKE_PROGRAM=PATH -D CXX=COMPILER
#     -D ARCHITECTURE=MULTIARCH -P test_tools_test.cmake

cmake_minimum_required(VERSION 3.25)

set(hidden
  -D CMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF
  -D CMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF
  -D CMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  "-D CMAKE_IGNORE_PATH=/usr/lib/${ARCHITECTURE}/faketime")

function(configure folder)
  file(REMOVE_RECURSE ${folder})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${folder} -G ${GENERATOR} -D CMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -D CMAKE_CXX_COMPILER=${CXX} ${hidden} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result ${result} PARENT_SCOPE)
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

configure(${SCRATCH}/off)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configure without the test tools failed:\n${said}")
endif()
foreach(line IN ITEMS
    "GoogleTest not found: the unit tests and the tests of the built program are off"
    "libfaketime not found: the tests of the built program, through pipes and at a terminal, are off"
    "man not found: the manual page's test is off"
    "expect not found: the test at a terminal is off"
    "valgrind not found: the memory-check tests are off")
  string(FIND "${said}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "configure did not say \"${line}\":\n${said}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${SCRATCH}/off -N
  OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" tests "${listed}")
list(TRANSFORM tests REPLACE "Test +#[0-9]+: " "")
set(left bootstrap_sized_to_the_job layers_include_only_what_lies_below missing_test_tools_turn_their_tests_off)
list(SORT tests)
if(NOT tests STREQUAL left)
  message(FATAL_ERROR "without the test tools the tests are '${tests}', not '${left}'")
endif()

configure(${SCRATCH}/required -D TREVIKO_REQUIRE_TEST_TOOLS=ON)
if(result EQUAL 0)
  message(FATAL_ERROR "configure passed without the test tools, though TREVIKO_REQUIRE_TEST_TOOLS asks for them")
endif()
if(NOT said MATCHES "[a-zA-Z]+ not found, and TREVIKO_REQUIRE_TEST_TOOLS asks for every test")
  message(FATAL_ERROR "configure did not name the missing tool:\n${said}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
