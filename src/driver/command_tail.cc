/*
 * Rebuilds a definition file name split into several arguments: MY and MAP.DEF become MY MAP.DEF;
 * trailing blanks stay.
 */
#include "driver/command_tail.h"

namespace moldux {

std::string TypedFileName(const std::vector<std::string>& arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  std::size_t start = tail.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : tail.substr(start);
}

}  // namespace moldux
