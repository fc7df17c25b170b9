// One whole run for tests: the program's arguments, the lines typed at the
// prompt, a fake console and clock, and the folder given.
#ifndef MOLDUX_TESTS_SUPPORT_RUN_ONCE_H_
#define MOLDUX_TESTS_SUPPORT_RUN_ONCE_H_

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace moldux::testing {

struct RunOutcome {
  int status;
  std::string console;  // everything written to the console
  int reads;            // lines asked for at the prompt
};

// Runs MOLDUX once in `files` with FakeClock's default moment.
RunOutcome RunOnce(FileSystem& files, std::vector<std::string> typed = {"abc"},
                   std::vector<std::string> arguments = {"ep.def"});

// The message after the error prefix, or empty when the run showed none.
std::string ErrorMessage(const RunOutcome& outcome);

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_RUN_ONCE_H_
