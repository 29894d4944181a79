# Release files that come out the same, byte for byte, from any clone of one
# commit, in any folder, at any time: the one time they carry is
# SOURCE_DATE_EPOCH's, as reproducible-builds.org defines it, and archives
# hold their members sorted, with fixed owners, modes and times. For
# cmake -P scripts (make_dist.cmake).
#
#   treviko_source_date_epoch(OUT SOURCE_DIR RELEASE_DATE GIT)
#     SOURCE_DATE_EPOCH from the environment, where it is set; else the
#     time of the commit checked out in SOURCE_DIR, where it is a git
#     checkout; else midnight UTC of RELEASE_DATE (YYYY-MM-DD), the day
#     CHANGELOG.md gives the version, for sources unpacked from an archive.
#
#   treviko_reproducible_zip(ARCHIVE FOLDER SECONDS)
#     Zips every file under FOLDER, named from FOLDER, into ARCHIVE: names
#     sorted, no directory entries, no owners or extra times (zip -X), every
#     file's mode 644 and time SECONDS since the epoch (a zip holds local
#     times, so zip runs in UTC). The files' own modes and times are set to
#     those. ZIP names the zip program, if not zip on the PATH.

function(treviko_source_date_epoch out source_dir release_date git)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
    endif()
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  # Only a checkout of its own: sources unpacked inside some other
  # repository's folder are not that repository's commit.
  if(git AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND "${git}" -C "${source_dir}" log -1 --format=%ct
      RESULT_VARIABLE failed OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND seconds MATCHES "^[0-9]+$")
      set(${out} "${seconds}" PARENT_SCOPE)
      return()
    endif()
  endif()
  execute_process(COMMAND date -u -d "${release_date} 00:00:00 UTC" +%s
    OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${seconds}" PARENT_SCOPE)
endfunction()

function(treviko_reproducible_zip archive folder seconds)
  file(CHMOD_RECURSE "${folder}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  if(NOT members)
    message(FATAL_ERROR "${folder} holds no files to zip")
  endif()
  list(SORT members)
  execute_process(COMMAND touch --no-dereference --date=@${seconds} ${members}
    WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
  if(NOT ZIP)
    set(ZIP zip)
  endif()
  file(REMOVE "${archive}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZIP}" -X -D -q "${archive}" ${members}
    WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
