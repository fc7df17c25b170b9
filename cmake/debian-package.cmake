# Run by cpack on its staging tree before it packs, for the .deb only: does
# what Debian's packaging helpers would do to the install tree.
#   - the program loses the .comment and .note sections as well, as dh_strip
#     does (cpack has stripped its symbols already);
#   - the licence becomes /usr/share/doc/moldux/copyright (no second copy);
#   - the changelog is installed as /usr/share/doc/moldux/changelog.gz;
#   - the man page and the README are compressed with gzip -9n (no name, no
#     time stamp, so the bytes do not depend on the build).
# The demo episode stays uncompressed: it is copied out and run as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

file(STRINGS ${CPACK_MOLDUX_SOURCE_DIR}/packaging/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^moldux \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with \"${changelog_top}\": "
                      "give version ${CPACK_PACKAGE_VERSION} an entry at its top")
endif()

find_program(MOLDUX_GZIP gzip REQUIRED)
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/moldux)
set(source ${CPACK_MOLDUX_SOURCE_DIR})
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

foreach(required ${root}/bin/moldux ${root}/share/man/man1/moldux.1 ${doc}/README.md
                 ${doc}/LICENSE)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "the staging tree lacks ${required}")
  endif()
endforeach()

execute_process(COMMAND ${CPACK_MOLDUX_STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/bin/moldux RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strip ${root}/bin/moldux failed")
endif()

file(READ ${doc}/LICENSE licence)
file(REMOVE ${doc}/LICENSE)
file(WRITE ${doc}/copyright
     "MOLDUX, an episode builder for the DOS game Blood.\n\n"
     "Copyright: 2026 the MOLDUX authors\n"
     "License: MIT (Expat)\n\n"
     "${licence}")
file(CHMOD ${doc}/copyright PERMISSIONS ${readable})

file(COPY_FILE ${source}/packaging/debian/changelog ${doc}/changelog)
file(CHMOD ${doc}/changelog PERMISSIONS ${readable})

foreach(plain ${doc}/changelog ${doc}/README.md ${root}/share/man/man1/moldux.1)
  execute_process(COMMAND ${MOLDUX_GZIP} -9nf ${plain} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${plain} failed")
  endif()
endforeach()
