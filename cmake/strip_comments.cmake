# Run by CPack in the staging tree before it packs. CPack's stripping leaves
# the .comment section (the compilers' versions) and a plain .note section in
# the program; they are of no use to it, and Debian's own packaging tools
# take them out. The build id and the other .note.* sections stay.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_TREVIKO_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
