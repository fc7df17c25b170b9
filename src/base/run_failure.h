// A check that failed and ends the run: the console shows the error line and
// this message, then the end steps run. Messages begin with a blank, as they
// follow the highlighted error prefix on the same line.
#ifndef MOLDUX_BASE_RUN_FAILURE_H_
#define MOLDUX_BASE_RUN_FAILURE_H_

#include <stdexcept>
#include <string>

namespace moldux {

class RunFailure : public std::runtime_error {
 public:
  explicit RunFailure(const std::string& message) : std::runtime_error(message) {}

  // The text written after the error prefix, without its line end.
  std::string Message() const { return what(); }
};

}  // namespace moldux

#endif  // MOLDUX_BASE_RUN_FAILURE_H_
