# Run by the dist target (cmake/dist.cmake), with VERSION, RELEASE_DATE,
# BINARY_DIR, SOURCE_DIR, SITE_DIR, SINGLE_FILE, COURSE_PACKAGE_DIR,
# DIST_DIR, NPM, GIT and ZIP set: writes the release files into DIST_DIR,
# which it empties first. They are the same bytes from any clone of the
# commit, wherever and whenever it is built (cmake/reproducible.cmake).

include("${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake")

file(REMOVE_RECURSE "${DIST_DIR}")
file(MAKE_DIRECTORY "${DIST_DIR}")

# cpack stamps the package's members with it, as the zips below take it.
treviko_source_date_epoch(epoch "${SOURCE_DIR}" "${RELEASE_DATE}" "${GIT}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

# The Debian package, as tools/check-package makes and checks it.
# Its folders' modes are those cpack makes them with, under umask 022
# whatever the builder's.
execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh
    cpack -G DEB -B "${BINARY_DIR}/cpack" --config "${BINARY_DIR}/CPackConfig.cmake"
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB packages "${BINARY_DIR}/cpack/treviko_${VERSION}_*.deb")
file(COPY ${packages} DESTINATION "${DIST_DIR}")

# The site, in a folder of its own inside the zip: the files its
# package.json names, as in the npm package, so that nothing left in the
# site folder by an earlier build goes along.
file(READ "${SITE_DIR}/package.json" package)
string(JSON count LENGTH "${package}" files)
set(site_files package.json LICENSE)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${package}" files ${index})
  list(APPEND site_files "${name}")
endforeach()
set(stage "${BINARY_DIR}/stage")
file(REMOVE_RECURSE "${stage}")
foreach(name IN LISTS site_files)
  file(COPY "${SITE_DIR}/${name}" DESTINATION "${stage}/treviko-${VERSION}-site")
endforeach()
treviko_reproducible_zip("${DIST_DIR}/treviko-${VERSION}-site.zip" "${stage}" "${epoch}")
file(REMOVE_RECURSE "${stage}")

file(COPY_FILE "${SINGLE_FILE}" "${DIST_DIR}/treviko-${VERSION}.html")

# The course package: the files its manifest lists and the manifest, at the
# zip's root, where a platform looks for imsmanifest.xml.
file(READ "${COURSE_PACKAGE_DIR}/imsmanifest.xml" manifest)
string(REGEX MATCHALL "<file href=\"[^\"]+\"" listed "${manifest}")
list(TRANSFORM listed REPLACE "<file href=\"([^\"]+)\"" "\\1")
list(APPEND listed imsmanifest.xml)
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
foreach(name IN LISTS listed)
  file(COPY_FILE "${COURSE_PACKAGE_DIR}/${name}" "${stage}/${name}")
endforeach()
treviko_reproducible_zip("${DIST_DIR}/treviko-${VERSION}-scorm12.zip" "${stage}" "${epoch}")
file(REMOVE_RECURSE "${stage}")

# npm packs the site into the release folder, leaving nothing in the site;
# the package has no dependencies, so nothing here needs the network.
execute_process(COMMAND "${NPM}" pack "${SITE_DIR}" --pack-destination "${DIST_DIR}"
    --offline --no-audit --no-fund --no-update-notifier
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The sources of the commit built, as git archive makes them; changes not
# committed are not in it.
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" archive --format=tar.gz --prefix=treviko-${VERSION}/
    -o "${DIST_DIR}/treviko-${VERSION}-source.tar.gz" HEAD
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${SOURCE_DIR} is not a git checkout with a commit: the source archive is made from one")
endif()

file(GLOB files RELATIVE "${DIST_DIR}" "${DIST_DIR}/*")
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 "${DIST_DIR}/${file}" sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${DIST_DIR}/SHA256SUMS" "${sums}")
