# TREVIKO_LIBFAKETIME: Debian's libfaketime, which the tests and benchmarks of
# the built program preload (LD_PRELOAD, with FAKETIME) to freeze its clock;
# left empty where there is none. The library lives outside the loader's
# path, in a folder per architecture. The native build knows its
# architecture; the web build compiles for WebAssembly
# ("wasm32-emscripten"), so it tries each installed architecture's copy.
# A copy is taken only once it has frozen the clock of a program on this
# machine. TREVIKO_LIBFAKETIME_MISSING says what to do where none was found.

set(TREVIKO_LIBFAKETIME_MISSING "No libfaketime.so.1 that freezes the clock here (looked for /usr/lib/<multiarch>/faketime/libfaketime.so.1): install Debian's package libfaketime (tools/bootstrap does), or set TREVIKO_LIBFAKETIME to the library's path")
if(NOT TREVIKO_LIBFAKETIME)
  if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_CROSSCOMPILING)
    set(libfaketime_folders /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/faketime)
  else()
    file(GLOB libfaketime_folders LIST_DIRECTORIES true /usr/lib/*/faketime)
  endif()
  foreach(folder IN LISTS libfaketime_folders)
    unset(candidate)
    # find_library, so that CMAKE_IGNORE_PATH hides a folder as it hides any.
    find_library(candidate NAMES libfaketime.so.1 PATHS ${folder} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
    if(NOT candidate)
      continue()
    endif()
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
endif()
