# The hardening Debian builds its own packages with: what `dpkg-buildflags`
# gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all, plus the stack-clash and
# control-flow protection that newer dpkg adds to it. The release preset, and
# the bench preset after it, turn it on, so the benchmarks measure the program
# that is shipped; tools/check-package checks the packaged program with
# hardening-check. Every target defined after this file is included gets it.
option(TREVIKO_HARDENING "Compile and link with Debian's hardening flags" OFF)
if(NOT TREVIKO_HARDENING)
  return()
endif()

if(EMSCRIPTEN)
  message(FATAL_ERROR "TREVIKO_HARDENING is for native programs; WebAssembly has none of it")
endif()
# glibc's fortified functions only work, and only compile cleanly, when the
# compiler optimises.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(FATAL_ERROR "TREVIKO_HARDENING needs an optimised build type, not '${CMAKE_BUILD_TYPE}'")
endif()

add_compile_options(
  # A compiler that sets its own level would warn of the redefinition.
  -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2
  -fstack-protector-strong
  -fstack-clash-protection
  -Wformat -Werror=format-security
  -fPIE)
add_link_options(-pie LINKER:-z,relro LINKER:-z,now)

# Control-flow protection has a different switch on each architecture.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  add_compile_options(-fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  add_compile_options(-mbranch-protection=standard)
endif()
