// The command line on POSIX systems: the bytes of argv as they are.
#include <string>
#include <vector>

#include "platform/system.h"

namespace moldux {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace moldux
