// Files installed with the program, found from the place of its executable
// as Linux reports it (/proc/self/exe, with every symbolic link resolved).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/system.h"

namespace moldux {

std::string FindBesideProgram(std::string_view relative_path) {
  std::string program(4096, '\0');
  const ssize_t size = readlink("/proc/self/exe", program.data(), program.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= program.size()) return "";
  program.resize(static_cast<std::size_t>(size));
  const std::filesystem::path file =
      (std::filesystem::path(program).parent_path() / std::filesystem::path(relative_path))
          .lexically_normal();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "";
  return file.string();
}

}  // namespace moldux
