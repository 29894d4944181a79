# The release files, in one folder, ${TREVIKO_DIST_DIR}, made by the dist
# target (the dist preset):
#   treviko_X.Y.Z_amd64.deb         the Debian package, as cpack makes it
#   treviko-X.Y.Z-site.zip          the site, for a static host
#   treviko-X.Y.Z-scorm12.zip       the course package, for a course platform
#   treviko-X.Y.Z.html              the whole page in one file
#   treviko-X.Y.Z.tgz               the npm package, as npm pack makes it
#   treviko-X.Y.Z-source.tar.gz     git archive of the commit built
#   SHA256SUMS                      each of them, as sha256sum -c reads it
# The page comes from a web build of the same sources, made here with
# emscripten in ${PROJECT_BINARY_DIR}/web.

set(TREVIKO_DIST_DIR ${PROJECT_BINARY_DIR}/files)
set(TREVIKO_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake CACHE FILEPATH
  "emscripten's CMake toolchain file, for the dist target's web build")
find_program(TREVIKO_NPM npm REQUIRED)
find_program(TREVIKO_GIT git REQUIRED)
find_program(TREVIKO_ZIP zip REQUIRED)
find_program(TREVIKO_UNZIP unzip REQUIRED)

include(ExternalProject)
set(web_dir ${PROJECT_BINARY_DIR}/web)
ExternalProject_Add(treviko_dist_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${web_dir}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${TREVIKO_EMSCRIPTEN_TOOLCHAIN}
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_TESTING=OFF
    -DTREVIKO_WERROR=${TREVIKO_WERROR}
    # em++'s own Node.js programs find their modules here, as in the web preset.
    -DTREVIKO_EM_NODE_PATH=/usr/share/nodejs
  BUILD_BYPRODUCTS ${web_dir}/treviko.html ${web_dir}/scorm12/imsmanifest.xml
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND}
    -D VERSION=${PROJECT_VERSION}
    -D RELEASE_DATE=${TREVIKO_RELEASE_DATE}
    -D BINARY_DIR=${PROJECT_BINARY_DIR}
    -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
    -D SITE_DIR=${web_dir}/site
    -D SINGLE_FILE=${web_dir}/treviko.html
    -D COURSE_PACKAGE_DIR=${web_dir}/scorm12
    -D DIST_DIR=${TREVIKO_DIST_DIR}
    -D NPM=${TREVIKO_NPM}
    -D GIT=${TREVIKO_GIT}
    -D ZIP=${TREVIKO_ZIP}
    -P ${PROJECT_SOURCE_DIR}/cmake/make_dist.cmake
  COMMENT "The release files, in ${TREVIKO_DIST_DIR}"
  USES_TERMINAL
  VERBATIM)
add_dependencies(dist treviko treviko_dist_web)

# The release files checked: tools/check-dist, then the site unpacked from
# the zip and the one-file page through the page's browser cases, in
# Chromium, against this build's program.
enable_testing()
include(${PROJECT_SOURCE_DIR}/cmake/libfaketime.cmake)
if(NOT TREVIKO_LIBFAKETIME)
  message(FATAL_ERROR "${TREVIKO_LIBFAKETIME_MISSING}")
endif()
# The helpers that keep the release files the same bytes from build to build.
add_test(NAME dist_same_times_and_zips
  COMMAND ${CMAKE_COMMAND} -D SCRATCH=${PROJECT_BINARY_DIR}/reproducible_scratch
    -D GIT=${TREVIKO_GIT} -D ZIP=${TREVIKO_ZIP} -D UNZIP=${TREVIKO_UNZIP}
    -P ${PROJECT_SOURCE_DIR}/cmake/reproducible_test.cmake)
set(unpacked ${PROJECT_BINARY_DIR}/unpacked)
add_test(NAME dist_release_files
  COMMAND ${PROJECT_SOURCE_DIR}/tools/check-dist ${TREVIKO_DIST_DIR} ${PROJECT_VERSION} ${unpacked})
set_tests_properties(dist_release_files PROPERTIES
  TIMEOUT 600
  FIXTURES_SETUP dist_unpacked)
find_program(TREVIKO_NODE NAMES node nodejs REQUIRED)
add_test(NAME dist_site_in_chromium
  COMMAND ${TREVIKO_NODE} --test ${PROJECT_SOURCE_DIR}/web/tests/browser.test.js)
set_tests_properties(dist_site_in_chromium PROPERTIES
  TIMEOUT 300
  FIXTURES_REQUIRED dist_unpacked
  ENVIRONMENT "TREVIKO_ENGINE=chromium;TREVIKO_SITE=${unpacked}/treviko-${PROJECT_VERSION}-site;TREVIKO_SINGLE_FILE=${unpacked}/treviko.html;TREVIKO_NATIVE=$<TARGET_FILE:treviko>;TREVIKO_LIBFAKETIME=${TREVIKO_LIBFAKETIME}")
