# Run by CPack in the staging tree before it packs a Debian package. Writes
# the two files every Debian package carries in its doc folder, each made
# from the one file in the source tree that people edit:
#   copyright     the machine-readable copyright format, from LICENSE;
#   changelog.gz  Debian's changelog format, from the released sections of
#                 CHANGELOG.md, compressed reproducibly (no name or time
#                 stamp in the gzip header).
# Anything in CHANGELOG.md this script does not understand stops the
# package, rather than quietly going missing from the changelog.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(doc_dir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc_dir}")
file(CHMOD "${doc_dir}" PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# CPackDeb fills in the Debian maintainer from the contact only later.
set(maintainer "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
if(maintainer STREQUAL "")
  set(maintainer "${CPACK_PACKAGE_CONTACT}")
endif()

# Appends to out_var the words of text, filled to lines shorter than 80
# columns, the first line starting with first and the others with rest.
# Works on the string alone: a CMake list would split at semicolons.
function(append_filled out_var text first rest)
  set(out "${${out_var}}")
  set(line "${first}")
  set(line_has_words FALSE)
  string(STRIP "${text}" text)
  while(NOT text STREQUAL "")
    string(REGEX MATCH "^([^ ]+) *(.*)$" _ "${text}")
    set(word "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    string(LENGTH "${line} ${word}" width)
    if(line_has_words AND width GREATER 79)
      string(APPEND out "${line}\n")
      set(line "${rest}${word}")
    elseif(line_has_words)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_words TRUE)
  endwhile()
  string(APPEND out "${line}\n")
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The date of a release as Debian writes it, at midnight UTC: CHANGELOG.md
# records only the day.
function(debian_date out_var year month day)
  math(EXPR m "${month}")
  math(EXPR d "${day}")
  # Sakamoto's day of the week, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${m} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out_var} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# --- changelog ---------------------------------------------------------

file(READ "${CPACK_TREVIKO_CHANGELOG}" notes)
set(changelog "")
set(in_release FALSE)      # inside a released section, whose items count
set(release_count 0)
set(trailer "")            # the closing line of the entry being written
set(heading "")            # the ### heading not yet written
set(under_heading FALSE)   # a heading of this release has been written
set(item "")               # the item being gathered, continuation lines joined
set(line_number 0)

macro(flush_item)
  if(NOT item STREQUAL "")
    string(REPLACE "`" "" item "${item}")
    append_filled(changelog "${item}" "    - " "      ")
    set(item "")
  endif()
endmacro()

macro(finish_release)
  flush_item()
  if(in_release)
    string(APPEND changelog "\n${trailer}\n")
  endif()
endmacro()

string(APPEND notes "\n")
while(NOT notes STREQUAL "")
  string(FIND "${notes}" "\n" end)
  string(SUBSTRING "${notes}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${notes}" ${end} -1 notes)
  math(EXPR line_number "${line_number} + 1")
  set(where "${CPACK_TREVIKO_CHANGELOG}:${line_number}")

  if(line MATCHES "^## ")
    finish_release()
    if(line MATCHES "^## \\[Unreleased\\]$")
      set(in_release FALSE)
    elseif(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
      set(version "${CMAKE_MATCH_1}")
      debian_date(date "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}" "${CMAKE_MATCH_4}")
      if(release_count EQUAL 0 AND NOT version STREQUAL CPACK_PACKAGE_VERSION)
        message(FATAL_ERROR "${where}: the newest release is ${version}, but the package is version ${CPACK_PACKAGE_VERSION}; add a section for it")
      endif()
      if(release_count GREATER 0)
        string(APPEND changelog "\n")
      endif()
      math(EXPR release_count "${release_count} + 1")
      string(APPEND changelog "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
      set(trailer " -- ${maintainer}  ${date}")
      set(heading "")
      set(under_heading FALSE)
      set(in_release TRUE)
    else()
      message(FATAL_ERROR "${where}: a section heading must read '## [Unreleased]' or '## [version] - YYYY-MM-DD', not '${line}'")
    endif()
  elseif(NOT in_release)
    # The title, the introduction and the unreleased changes.
  elseif(line MATCHES "^### (.+)$")
    flush_item()
    set(heading "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^- (.+)$")
    flush_item()
    if(NOT heading STREQUAL "")
      string(APPEND changelog "  * ${heading}:\n")
      set(heading "")
      set(under_heading TRUE)
    elseif(NOT under_heading)
      message(FATAL_ERROR "${where}: an item before any ### heading")
    endif()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +([^ ].*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    flush_item()
  else()
    message(FATAL_ERROR "${where}: not an item, its continuation or a heading: '${line}'")
  endif()
endwhile()
finish_release()

if(release_count EQUAL 0)
  message(FATAL_ERROR "${CPACK_TREVIKO_CHANGELOG} has no released section")
endif()

file(WRITE "${doc_dir}/changelog" "${changelog}")
file(REMOVE "${doc_dir}/changelog.gz")
execute_process(COMMAND gzip -9 -n "${doc_dir}/changelog" COMMAND_ERROR_IS_FATAL ANY)

# --- copyright ---------------------------------------------------------

file(READ "${CPACK_RESOURCE_FILE_LICENSE}" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.*[^\n])\n*$")
  message(FATAL_ERROR "${CPACK_RESOURCE_FILE_LICENSE}: no 'Copyright (c) ...' line followed by the licence's text")
endif()
set(holder "${CMAKE_MATCH_1}")
set(terms "${CMAKE_MATCH_2}")
# A field's continuation lines start with a space, and an empty one is " .".
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")

file(WRITE "${doc_dir}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}
Comment: Expat is Debian's name for this form of the MIT licence.

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")

foreach(file IN ITEMS "${doc_dir}/copyright" "${doc_dir}/changelog.gz")
  file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
