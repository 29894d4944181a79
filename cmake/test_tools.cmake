# The tools that some tests need beyond the compiler: GoogleTest, man,
# expect, valgrind, libfaketime. The library and the tutor need none of
# them, and not every machine has each (valgrind exists for a few
# architectures only), so by default a missing one turns off the tests that
# need it, and configure says so. TREVIKO_REQUIRE_TEST_TOOLS, which CI and
# the presets set, makes a missing one fail configure instead, so that
# every test runs there.
#
#   treviko_missing_test_tool(TOOL OFF)
#
# TOOL is the tool's name; OFF says which tests are off without it, as
# "the memory-check tests are off".

option(TREVIKO_REQUIRE_TEST_TOOLS "Fail configure when a tool some tests need is missing, instead of turning those tests off" OFF)

function(treviko_missing_test_tool tool off)
  if(TREVIKO_REQUIRE_TEST_TOOLS)
    message(FATAL_ERROR "${tool} not found, and TREVIKO_REQUIRE_TEST_TOOLS asks for every test "
      "(tools/bootstrap dev installs the test tools; with the option off, ${off})")
  endif()
  # NOTICE, as it is: a warning's text would be wrapped.
  message(NOTICE "${tool} not found: ${off}")
endfunction()
