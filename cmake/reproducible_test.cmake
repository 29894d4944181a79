# cmake/reproducible.cmake's helpers in a scratch folder: SOURCE_DATE_EPOCH
# is the commit's time in a git checkout, the release day's midnight UTC
# without one, and the environment's where it is set; two zips of the same
# files, made in different orders with different times and modes, are the
# same bytes, their names sorted and their times the one given.
#
#   cmake -D SCRATCH=DIR -D GIT=PATH -D ZIP=PATH -D UNZIP=PATH -P reproducible_test.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
file(REMOVE_RECURSE "${SCRATCH}")
unset(ENV{SOURCE_DATE_EPOCH})

function(expect_epoch what expected)
  treviko_source_date_epoch(epoch "${SCRATCH}/sources" 2026-12-20 "${GIT}")
  if(NOT epoch STREQUAL expected)
    message(FATAL_ERROR "${what}: SOURCE_DATE_EPOCH is '${epoch}', not ${expected}")
  endif()
endfunction()

# A repository in FOLDER with one commit, made at DATE.
function(commit folder date)
  set(ENV{GIT_AUTHOR_DATE} "${date}")
  set(ENV{GIT_COMMITTER_DATE} "${date}")
  file(WRITE "${folder}/file" "text\n")
  foreach(command "init -q" "add file" "commit -q -m one")
    separate_arguments(command)
    execute_process(COMMAND "${GIT}" -C "${folder}" -c user.name=t -c user.email=t@t.invalid ${command}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endfunction()

# Sources unpacked from an archive, inside a git checkout that is not theirs.
file(MAKE_DIRECTORY "${SCRATCH}/sources")
commit("${SCRATCH}" "2026-06-01T00:00:00Z")
expect_epoch("sources without .git of their own" 1797724800)

commit("${SCRATCH}/sources" "2027-01-02T03:04:05Z")
expect_epoch("a git checkout" 1798859045)

set(ENV{SOURCE_DATE_EPOCH} 1234567890)
expect_epoch("SOURCE_DATE_EPOCH set" 1234567890)
unset(ENV{SOURCE_DATE_EPOCH})

# The same files, written in opposite orders, at different times, with
# different modes.
set(index 1)
foreach(side a b)
  set(names index.html page.js z/last.css a/first.txt)
  if(side STREQUAL b)
    list(REVERSE names)
  endif()
  foreach(name IN LISTS names)
    file(WRITE "${SCRATCH}/${side}/site/${name}" "${name}\n")
    execute_process(COMMAND touch -d "@${index}00000" "${SCRATCH}/${side}/site/${name}")
    math(EXPR index "${index} + 1")
  endforeach()
  if(side STREQUAL b)
    file(CHMOD "${SCRATCH}/b/site/page.js" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()
  treviko_reproducible_zip("${SCRATCH}/${side}.zip" "${SCRATCH}/${side}" 1798859045)
endforeach()
file(SHA256 "${SCRATCH}/a.zip" a)
file(SHA256 "${SCRATCH}/b.zip" b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two zips of the same files differ")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${UNZIP}" -Z -T "${SCRATCH}/a.zip"
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
# Each entry a file of mode 644 with no extra field (the - after t or b:
# no owner, no time of its own).
string(REGEX MATCHALL "-rw-r--r-- [^\n]* [tb]- [a-z]+ [0-9]+\\.[0-9]+ site/[^\n]+" entries "${listing}")
list(TRANSFORM entries REPLACE "^.* ([0-9]+\\.[0-9]+ site/)" "\\1")
# A zip counts time in steps of two seconds: 03:04:05 is kept as 03:04:06.
set(expected "20270102.030406 site/a/first.txt;20270102.030406 site/index.html;20270102.030406 site/page.js;20270102.030406 site/z/last.css")
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "the zip holds '${entries}', not '${expected}':\n${listing}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
