// The command line on Windows, taken as UTF-16 from wmain and converted to
// UTF-8 here, once. The narrow argv would hold it in the ANSI code page,
// with best-fit stand-ins for what that cannot show ("д" becomes "?").
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/windows/windows_text.h"

namespace moldux {

std::vector<std::string> CommandArguments(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(windows::ToUtf8(argv[i]));
  return arguments;
}

}  // namespace moldux
