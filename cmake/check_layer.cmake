# Fails when a file of one layer of the library includes a project header
# from a folder that is not its own nor a layer below it, naming the file,
# the line and the header. Tests (*_test.cc) sit above every layer and are
# not held to it. REFUSE names files of the layer that must not see a
# header of a layer below, even through other headers: FILE:HEADER pairs.
#
#   cmake -D SOURCE_DIR=DIR -D LAYER=FOLDER -D BELOW=FOLDER,FOLDER... [-D REFUSE=FILE:HEADER,...]
#     -P check_layer.cmake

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

# The project headers a file includes, and those they include, and so on.
function(included_headers file out)
  set(seen "")
  set(pending ${file})
  while(pending)
    list(POP_FRONT pending current)
    file(STRINGS ${SOURCE_DIR}/${current} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/[^\"]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header IN_LIST seen AND EXISTS ${SOURCE_DIR}/${header})
        list(APPEND seen ${header})
        list(APPEND pending ${header})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" refusals "${REFUSE}")
foreach(refusal IN LISTS refusals)
  string(REPLACE ":" ";" pair "${refusal}")
  list(GET pair 0 file)
  list(GET pair 1 header)
  included_headers(${LAYER}/${file} seen)
  if(header IN_LIST seen)
    string(APPEND wrong "\n  ${LAYER}/${file}: sees \"${header}\", which it must work without")
  endif()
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
