# Run by CPack in the staging tree before it packs a Debian package. Writes
# the two files every Debian package carries in its doc folder, each made
# from the one file in the source tree that people edit:
#   copyright     the machine-readable copyright format, from LICENSE;
#   changelog.gz  Debian's changelog format: an entry for each released
#                 section of CHANGELOG.md, holding the section's text as it
#                 is written, compressed reproducibly (no name or time stamp
#                 in the gzip header).
# Only the sections' headings are read; a heading that is neither a
# release nor "Unreleased" stops the package, as does a newest release
# that is not the package's version.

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

# --- changelog ---------------------------------------------------------

file(READ "${CPACK_TREVIKO_CHANGELOG}" notes)
# Debian wants each entry later than the one before it, and CHANGELOG.md
# records only the day: a release is dated at midnight UTC, and one second
# later for each earlier release of the same day.
file(STRINGS "${CPACK_TREVIKO_CHANGELOG}" days REGEX "^## \\[[0-9][^]]*\\] - ")
list(TRANSFORM days REPLACE "^.* - " "")
set(changelog "")
set(body "")
set(version "")
set(releases 0)

# Ends the entry of the release being read, if any: its section's lines,
# indented under one change line, then the maintainer and the date.
macro(finish_release)
  if(NOT version STREQUAL "")
    string(STRIP "${body}" body)
    string(REPLACE "\n" "\n    " body "${body}")
    string(REGEX REPLACE "\n    (\n|$)" "\n\\1" body "${body}")
    string(REGEX REPLACE "\n    (\n|$)" "\n\\1" body "${body}")
    string(APPEND changelog "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n"
      "  * Release ${version}, as CHANGELOG.md tells it:\n    ${body}\n\n -- ${maintainer}  ${date}\n\n")
    set(version "")
  endif()
endmacro()

string(APPEND notes "\n")
while(NOT notes STREQUAL "")
  string(FIND "${notes}" "\n" end)
  string(SUBSTRING "${notes}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${notes}" ${end} -1 notes)
  if(line MATCHES "^## ")
    finish_release()
    if(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      set(version "${CMAKE_MATCH_1}")
      if(releases EQUAL 0 AND NOT version STREQUAL CPACK_PACKAGE_VERSION)
        message(FATAL_ERROR "${CPACK_TREVIKO_CHANGELOG}: the newest release is ${version}, but the package is version ${CPACK_PACKAGE_VERSION}")
      endif()
      math(EXPR releases "${releases} + 1")
      set(day "${CMAKE_MATCH_2}")
      list(POP_FRONT days)
      set(same_day ${days})
      list(FILTER same_day INCLUDE REGEX "^${day}$")
      list(LENGTH same_day seconds)
      execute_process(COMMAND date -u -R -d "${day} 00:00:${seconds} UTC" OUTPUT_VARIABLE date
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      set(body "")
    elseif(NOT line STREQUAL "## [Unreleased]")
      message(FATAL_ERROR "${CPACK_TREVIKO_CHANGELOG}: a section heading must read '## [Unreleased]' or '## [version] - YYYY-MM-DD', not '${line}'")
    endif()
  elseif(NOT version STREQUAL "")
    string(APPEND body "${line}\n")
  endif()
endwhile()
finish_release()
if(releases EQUAL 0)
  message(FATAL_ERROR "${CPACK_TREVIKO_CHANGELOG} has no released section")
endif()
string(STRIP "${changelog}" changelog)

file(WRITE "${doc_dir}/changelog" "${changelog}\n")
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
