# Run by CPack in the staging tree before it packs: Debian ships manual
# pages compressed, and reproducibly (no name or time stamp in the gzip
# header).
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man?/*.[0-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9 -n -f "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
