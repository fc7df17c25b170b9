// Text at the edge of the Windows API: the program's byte strings become the
// UTF-16 names that the wide functions take, and system error codes become
// the reasons that FileError carries.
#ifndef MOLDUX_PLATFORM_WINDOWS_WINDOWS_TEXT_H_
#define MOLDUX_PLATFORM_WINDOWS_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

namespace moldux::windows {

// The UTF-16 form of `bytes`: read as UTF-8 when they are valid UTF-8 (names
// typed at a UTF-8 console, files written on Linux), otherwise in the ANSI
// code page, which is what the C runtime hands over as argv.
std::wstring ToWide(std::string_view bytes);

// The UTF-8 form of UTF-16 text (lines read from the console).
std::string ToUtf8(std::wstring_view text);

// The system's message for an error code from GetLastError, in one line and
// without its closing full stop, like strerror on other systems.
std::string SystemReason(unsigned long error);

}  // namespace moldux::windows

#endif  // MOLDUX_PLATFORM_WINDOWS_WINDOWS_TEXT_H_
