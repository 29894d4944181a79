# Fails when a file of one layer of the library includes a project header
# from a folder that is not its own nor a layer below it, naming the file,
# the line and the header. Tests (*_test.cc) sit above every layer and are
# not held to it.
#
#   cmake -D SOURCE_DIR=DIR -D LAYER=FOLDER -D BELOW=FOLDER,FOLDER... -P check_layer.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" below "${BELOW}")
set(allowed ${LAYER} ${below})
file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${LAYER}/*.h ${SOURCE_DIR}/${LAYER}/*.cc)
list(FILTER files EXCLUDE REGEX "_test\\.cc$")
list(SORT files)

set(wrong "")
foreach(file IN LISTS files)
  file(READ ${SOURCE_DIR}/${file} text)
  # One list element a line: characters that CMake's lists treat specially
  # go first, so that every line stays one element, empty ones too.
  string(REGEX REPLACE "[][;\\\\]" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(([^/\"]+)/[^\"]*)\"")
      set(header ${CMAKE_MATCH_1})
      set(folder ${CMAKE_MATCH_2})
      if(NOT folder IN_LIST allowed)
        string(APPEND wrong "\n  ${file}:${number}: includes \"${header}\", from ${folder}/")
      endif()
    endif()
  endforeach()
endforeach()

if(wrong)
  if(below)
    string(REPLACE ";" "/, " below_text "${below}/")
    set(may "its own folder and ${below_text}")
  else()
    set(may "its own folder alone")
  endif()
  message(FATAL_ERROR "${LAYER}/ may include headers of ${may}:${wrong}")
endif()
