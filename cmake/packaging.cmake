# Release packages made with cpack, named after the project version.
#
#   Linux:   cmake --build build && (cd build && cpack -G "TGZ;DEB")
#   Windows: cmake --build build-mingw && (cd build-mingw && cpack)
#
# The .tar.gz is the ordinary install tree (bin/, share/man/man1/,
# share/doc/moldux/ with the README, the licence and the demo). The .deb is
# the same tree under /usr, made into what Debian policy asks for by
# cmake/debian-package.cmake. For Windows, a .zip that a user unpacks into any
# folder: moldux.exe, the licence, a README.txt for Windows users, the full
# README and the demo episode side by side, with no installer and no DLLs.
set(CPACK_PACKAGE_NAME moldux)
set(CPACK_PACKAGE_VENDOR "the MOLDUX authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "episode builder for the DOS game Blood")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(MOLDUX_PACKAGE_CONTACT "the MOLDUX authors <moldux@example.org>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT ${MOLDUX_PACKAGE_CONTACT})

if(WIN32)
  # The zip has its own flat layout, installed only by cpack: a plain
  # `cmake --install` keeps the usual bin/ and share/ tree. Notepad users
  # open README.txt and LICENSE.txt first, so both get CR LF line ends.
  # The title's underline is as long as the title, whatever the version.
  set(MOLDUX_README_TITLE "MOLDUX ${PROJECT_VERSION} for Windows")
  string(LENGTH "${MOLDUX_README_TITLE}" moldux_title_length)
  string(REPEAT "=" ${moldux_title_length} MOLDUX_README_UNDERLINE)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
                 ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS moldux RUNTIME DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt
                ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
                ${PROJECT_SOURCE_DIR}/README.md
          DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo ${PROJECT_SOURCE_DIR}/examples/secret
          DESTINATION examples
          COMPONENT windows_zip EXCLUDE_FROM_ALL)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL windows_zip)
  set(CPACK_ARCHIVE_WINDOWS_ZIP_FILE_NAME moldux-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME moldux-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})

  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # moldux_VERSION_ARCH.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
MOLDUX reads one plain-text definition file that names a custom episode for
Blood: its maps with their titles and music, replacement art and extra
sounds. It checks the definition and that every file it names is in the
folder, asks for a project name, and writes the episode INI that the game
loads, DOS batch scripts that swap the custom art and sounds in around the
game, its map editor and its art editor and put the stock files back, the
sound resource script for the game's archiver, a reference sheet, and a
batch file that zips the project.
.
The files it writes suit NBlood, Raze, BloodGDX and the original game in
DOSBox.]=])
  set(CPACK_MOLDUX_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_MOLDUX_STRIP ${CMAKE_STRIP})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-package.cmake)
  # The changelog's latest entry must be this version, or the .deb is not
  # made (cmake/debian-package.cmake stops it). Building and installing do
  # not need the changelog, so here it is only a warning.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog moldux_changelog_top LIMIT_COUNT 1)
  if(NOT moldux_changelog_top MATCHES "^moldux \\(${PROJECT_VERSION}\\) ")
    message(WARNING "packaging/debian/changelog starts with \"${moldux_changelog_top}\": "
                    "give version ${PROJECT_VERSION} an entry at its top before making the .deb")
  endif()
endif()

include(CPack)
