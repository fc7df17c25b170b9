// Files installed with the program, found from the place of its executable
// (GetModuleFileNameW); the path is returned in UTF-8.
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/system.h"
#include "platform/windows/windows_text.h"

namespace moldux {

std::string FindBesideProgram(std::string_view relative_path) {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (size == 0) return "";
    if (size < program.size()) {
      program.resize(size);
      break;
    }
    if (program.size() >= 32768) return "";  // longer than any Windows path
    program.resize(program.size() * 2);
  }
  const std::filesystem::path file = (std::filesystem::path(program).parent_path() /
                                      std::filesystem::path(windows::ToWide(relative_path)))
                                         .lexically_normal();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "";
  return windows::ToUtf8(file.native());
}

}  // namespace moldux
