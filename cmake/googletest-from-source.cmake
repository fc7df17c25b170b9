# GoogleTest built from Debian's source package (package googletest, in
# /usr/src/googletest) as part of this build. Used where no GoogleTest is
# installed for the target, as in the cross build for Windows. Defines the
# same targets as find_package(GTest): GTest::gtest and GTest::gtest_main.
set(MOLDUX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources built with the project when cross-compiling")
if(NOT EXISTS ${MOLDUX_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${MOLDUX_GOOGLETEST_SOURCE}; "
                      "install Debian's package googletest")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)

# The project's warning flags (and -Werror in CI) are for its own code, not
# for GoogleTest's.
get_directory_property(moldux_saved_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${MOLDUX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${moldux_saved_compile_options}")
