# The course package's folder, ${TREVIKO_COURSE_PACKAGE_DIR}: the site's
# files with the package's build of page.js, which reports to a course
# platform's SCORM 1.2 runtime (see course_page.js), the licence, and an
# imsmanifest.xml that lists them all. The dist target zips it; the web
# tests play it in a frame of a runtime.
#
# Included by page/CMakeLists.txt, whose variables it takes.

set(TREVIKO_COURSE_PACKAGE_DIR ${PROJECT_BINARY_DIR}/scorm12)
set(package_dir ${TREVIKO_COURSE_PACKAGE_DIR})
set(package_page ${package_dir}/page.js)
add_custom_command(OUTPUT ${package_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${TREVIKO_NODE} ${tools_dir}/bundle_page.mjs --course-package
    ${CMAKE_CURRENT_SOURCE_DIR} ${package_dir} ${CMAKE_CURRENT_BINARY_DIR}/course_package.d page.js
  DEPENDS ${tools_dir}/bundle_page.mjs ${esbuild_package}
  DEPFILE ${CMAKE_CURRENT_BINARY_DIR}/course_package.d
  COMMENT "Bundling the course package's page.js with esbuild"
  VERBATIM)

# Every file but page.js as the site has it.
set(package_files ${TREVIKO_SITE_FILES} LICENSE)
set(copied ${package_files})
list(REMOVE_ITEM copied page.js)
list(TRANSFORM copied PREPEND ${TREVIKO_SITE_DIR}/ OUTPUT_VARIABLE copied_from)
list(TRANSFORM copied PREPEND ${package_dir}/ OUTPUT_VARIABLE copied_to)
set(manifest ${package_dir}/imsmanifest.xml)
add_custom_command(OUTPUT ${copied_to} ${manifest}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${copied_from} ${package_dir}
  COMMAND ${TREVIKO_NODE} ${tools_dir}/course_manifest.mjs
    ${package_dir}/index.html ${PROJECT_VERSION} ${manifest} ${package_files}
  DEPENDS ${copied_from} treviko_web ${tools_dir}/course_manifest.mjs
  COMMENT "The course package's files and imsmanifest.xml"
  VERBATIM)
add_custom_target(treviko_course_package ALL DEPENDS ${package_page} ${copied_to} ${manifest})

if(BUILD_TESTING)
  # Its manifest, as SCORM 1.2's content packaging asks; and the package
  # in a frame of a SCORM 1.2 runtime, in Chromium. The report's calls
  # under Node.js, against a runtime that logs them, and the search for the
  # runtime among stand-ins for the windows around the page.
  add_test(NAME web_course_package_manifest COMMAND ${TREVIKO_NODE} --test ${tests_dir}/course_manifest.test.js)
  add_test(NAME web_course_report COMMAND ${TREVIKO_NODE} --test ${tests_dir}/course_report.test.js)
  add_test(NAME web_course_api COMMAND ${TREVIKO_NODE} --test ${tests_dir}/course_api.test.js)
  add_test(NAME web_course_package_in_a_runtime COMMAND ${TREVIKO_NODE} --test ${tests_dir}/course_package.test.js)
  set_tests_properties(web_course_package_manifest PROPERTIES
    ENVIRONMENT "TREVIKO_COURSE_PACKAGE=${package_dir};TREVIKO_VERSION=${PROJECT_VERSION}")
  set_tests_properties(web_course_package_in_a_runtime PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "${page_test_environment};TREVIKO_COURSE_PACKAGE=${package_dir};TREVIKO_SCREENSHOT=${PROJECT_BINARY_DIR}/treviko-course-refused.png")
endif()
