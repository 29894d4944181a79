# TREVIKO_LIBFAKETIME: Debian's libfaketime, which the tests and benchmarks of
# the built program preload (LD_PRELOAD, with FAKETIME) to freeze its clock.
# The library lives outside the loader's path, in a folder per architecture.
# The native build knows its architecture; the web build compiles for
# WebAssembly ("wasm32-emscripten"), so it tries each installed
# architecture's copy.
# A copy is taken only once it has frozen the clock of a program on this
# machine.

if(NOT TREVIKO_LIBFAKETIME)
  if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_CROSSCOMPILING)
    set(libfaketime_candidates /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/faketime/libfaketime.so.1)
  else()
    file(GLOB libfaketime_candidates /usr/lib/*/faketime/libfaketime.so.1)
  endif()
  foreach(candidate IN LISTS libfaketime_candidates)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${candidate} "FAKETIME=2026-01-01 00:00:00" TZ=UTC date +%s
      OUTPUT_VARIABLE seconds
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    if(seconds STREQUAL "1767225600")
      set(TREVIKO_LIBFAKETIME ${candidate} CACHE FILEPATH "Debian's libfaketime.so.1, preloaded to freeze the program's clock")
      break()
    endif()
  endforeach()
  if(NOT TREVIKO_LIBFAKETIME)
    message(FATAL_ERROR "No libfaketime.so.1 that freezes the clock here (looked for /usr/lib/<multiarch>/faketime/libfaketime.so.1): "
      "install Debian's package libfaketime (tools/bootstrap does), or set TREVIKO_LIBFAKETIME to the library's path")
  endif()
endif()
