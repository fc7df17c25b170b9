# Release packages made with cpack. For Windows, a .zip that a user unpacks
# into any folder: moldux.exe, README.md and the demo episode side by side,
# with no installer and no DLLs to go with them. Elsewhere, a .tar.gz of the
# ordinary install tree.
#
#   cmake --build build-mingw && (cd build-mingw && cpack)
set(CPACK_PACKAGE_NAME moldux)
set(CPACK_PACKAGE_VENDOR "MOLDUX")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Blood episode compiler")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  # The zip has its own flat layout, installed only by cpack: a plain
  # `cmake --install` keeps the usual bin/ and share/ tree.
  install(TARGETS moldux RUNTIME DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT windows_zip
          EXCLUDE_FROM_ALL)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo DESTINATION examples
          COMPONENT windows_zip EXCLUDE_FROM_ALL)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL windows_zip)
  set(CPACK_ARCHIVE_WINDOWS_ZIP_FILE_NAME moldux-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME moldux-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()

include(CPack)
