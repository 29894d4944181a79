# The library in layers, a folder and a static library each, every one
# built on the layers declared before it and on nothing above: treviko_LAYER
# links the layer right below it, and the build checks that the folder's
# files include headers of their own folder and the folders below alone
# (cmake/check_layer.cmake), naming any file that includes one above.
#
#   treviko_layer(FOLDER SOURCE... [NOTES SOURCE...] [REFUSE FILE:HEADER...])
#
# Sources are named within FOLDER. Those after NOTES are the notes'
# sources, which the web build compiles for size; they are collected in
# the global property TREVIKO_NOTE_SOURCES, as full paths. Each pair after
# REFUSE names a file of FOLDER that must not see a header of a layer
# below, not even through another header.

set(TREVIKO_LAYERS "")
# The checks' stamps go here. Ninja makes an output's folder by itself;
# Make does not.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/layers)

function(treviko_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "NOTES;REFUSE")
  set(target treviko_${folder})
  list(TRANSFORM layer_UNPARSED_ARGUMENTS PREPEND ${folder}/ OUTPUT_VARIABLE sources)
  list(TRANSFORM layer_NOTES PREPEND ${PROJECT_SOURCE_DIR}/${folder}/ OUTPUT_VARIABLE notes)
  add_library(${target} STATIC ${sources} ${notes})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE treviko_warnings)
  set(below ${TREVIKO_LAYERS})
  if(below)
    list(GET below -1 right_below)
    target_link_libraries(${target} PUBLIC treviko_${right_below})
  endif()
  set_property(GLOBAL APPEND PROPERTY TREVIKO_NOTE_SOURCES ${notes})

  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cc)
  set(checked ${PROJECT_BINARY_DIR}/layers/${folder}.checked)
  if(layer_REFUSE)
    foreach(lower IN LISTS below)
      file(GLOB lower_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${lower}/*.h)
      list(APPEND files ${lower_headers})
    endforeach()
  endif()
  string(REPLACE ";" "," below_list "${below}")
  string(REPLACE ";" "," refuse_list "${layer_REFUSE}")
  add_custom_command(OUTPUT ${checked}
    COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D LAYER=${folder} -D BELOW=${below_list}
      -D REFUSE=${refuse_list} -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${checked}
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    COMMENT "Checking that ${folder}/ includes only its own headers and those of the layers below"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${checked})
  add_dependencies(${target} ${target}_includes)

  set(TREVIKO_LAYERS ${TREVIKO_LAYERS} ${folder} PARENT_SCOPE)
endfunction()
