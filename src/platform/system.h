// The real console, file system and clock of the machine the program runs on,
// and the program's command line: what the program entry asks the platform
// layer for. The system's own headers stay in posix/ and windows/.
#ifndef MOLDUX_PLATFORM_SYSTEM_H_
#define MOLDUX_PLATFORM_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/file_system.h"

namespace moldux {

// The console of this process (standard input and output). It looks at the
// environment once: TERM=dumb turns escapes off, a non-empty NO_COLOR turns
// the colours off.
std::unique_ptr<ConsoleDevice> MakeSystemConsole();

// The current folder of this process.
std::unique_ptr<FileSystem> MakeSystemFileSystem();

// The same rules, rooted in `folder` instead of the current folder; relative
// names are taken inside it (the whole-run tests use scratch folders).
std::unique_ptr<FileSystem> MakeFolderFileSystem(const std::string& folder);

// The local clock with hundredths of a second. When SOURCE_DATE_EPOCH is set
// (and not empty), every reading is that moment in UTC instead, so that
// generated files can be reproduced byte for byte. Reads the environment once,
// here: a value that is not a whole number of seconds from 0 to 9999-12-31
// 23:59:59 throws SourceDateEpochError (platform/fixed_moment.h), before the
// run has read or written anything.
std::unique_ptr<Clock> MakeSystemClock();

#ifdef _WIN32
// The arguments after the program name, from the UTF-16 command line of
// wmain, in UTF-8.
std::vector<std::string> CommandArguments(int argc, wchar_t** argv);
#else
// The arguments after the program name, as the system hands them over.
std::vector<std::string> CommandArguments(int argc, char** argv);
#endif

// The full path of a file that lies at `relative_path` from the folder of
// this program's executable ("../share/doc/moldux/README.md"), made plain
// (no "." or ".." parts); empty when there is no such file or the program's
// place cannot be known.
std::string FindBesideProgram(std::string_view relative_path);

// Called once at the start of main, before anything else: sets up the
// console and standard streams as the platform needs. A standard stream that
// is closed (POSIX) or missing (Windows) is opened on the null device, so
// that no file the program opens takes its place; output to it is dropped,
// and reading a closed standard input fails with "Bad file descriptor".
// Standard output is binary on Windows; on POSIX systems a closed output
// pipe or a file-size limit makes a write fail instead of ending the process.
void PreparePlatform();

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_SYSTEM_H_
