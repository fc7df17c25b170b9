// Whole runs in a child process with limits set on it first, so that a write
// or an allocation fails inside the program rather than in the test, and a
// run that hangs is ended. POSIX systems only.
#ifndef MOLDUX_TESTS_SUPPORT_LIMITED_RUN_H_
#define MOLDUX_TESTS_SUPPORT_LIMITED_RUN_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/run_once.h"

namespace moldux::testing {

#ifndef _WIN32

struct ChildLimits {
  // The largest file the child may write, with SIGXFSZ ignored: a write
  // beyond it fails as on a full disk instead of ending the process.
  std::optional<std::uint64_t> file_size;
  // The child's address space, in bytes.
  std::optional<std::uint64_t> address_space;
  // The child is ended (SIGALRM) when the run takes longer.
  unsigned timeout_seconds = 60;
  // The child gives up root and runs as this user and the group of the same
  // number, so that permissions apply to it as to an ordinary user.
  std::optional<unsigned> user_id;
};

// Runs MOLDUX once in `folder` (as RunOnce does) in a child process under
// `limits`. A child that does not finish (a hang, a crash) gives status -1.
RunOutcome RunInChild(const std::string& folder, const ChildLimits& limits,
                      std::vector<std::string> typed = {"abc"},
                      std::vector<std::string> arguments = {"ep.def"});

// RunInChild with a file-size limit alone.
inline RunOutcome RunUnderFileSizeLimit(const std::string& folder, std::uint64_t limit) {
  ChildLimits limits;
  limits.file_size = limit;
  return RunInChild(folder, limits);
}

#endif

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_LIMITED_RUN_H_
