# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix-thread
# compilers, whose standard library has std::thread and std::filesystem).
# Programs are linked statically so moldux.exe runs without MinGW's DLLs.
#
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# Test programs are run through Wine when it is installed, by tools/wine-run
# (which keeps Wine's start-up from failing at random).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOLDUX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOLDUX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOLDUX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MOLDUX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MOLDUX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(MOLDUX_WINE NAMES wine64 wine)
  if(MOLDUX_WINE)
    get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run ABSOLUTE)
  endif()
endif()
