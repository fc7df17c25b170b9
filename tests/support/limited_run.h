// Whole runs in a child process with a limit set on it first, so that a
// write or an allocation fails inside the program rather than in the test.
// POSIX systems only.
#ifndef MOLDUX_TESTS_SUPPORT_LIMITED_RUN_H_
#define MOLDUX_TESTS_SUPPORT_LIMITED_RUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_once.h"

namespace moldux::testing {

#ifndef _WIN32

// Runs MOLDUX once in `folder` (as RunOnce does) in a child process whose
// files may not grow beyond `limit` bytes, with SIGXFSZ ignored: a write
// beyond the limit fails as on a full disk instead of ending the process.
RunOutcome RunUnderFileSizeLimit(const std::string& folder, std::uint64_t limit,
                                 std::vector<std::string> typed = {"abc"},
                                 std::vector<std::string> arguments = {"ep.def"});

#endif

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_LIMITED_RUN_H_
