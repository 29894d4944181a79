# Run by CPack in the staging tree before it packs a Debian package: ships
# the package's lintian overrides, each with the reason for it, where lintian
# looks for them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(overrides_dir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides_dir}")
file(COPY_FILE "${CPACK_TREVIKO_LINTIAN_OVERRIDES}" "${overrides_dir}/${CPACK_PACKAGE_NAME}")
file(CHMOD "${overrides_dir}/${CPACK_PACKAGE_NAME}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
