/*
 * Forks, sets the limits in the child, does one RunOnce there on the real folder and sends the
 * outcome back through a pipe. The message is one byte of run status followed by the console text,
 * and the closing of the pipe marks its end. The parent accepts it only when the child exited with
 * 0. The count of prompt reads is not sent and comes back as 0.
 */
#include "support/limited_run.h"

#ifndef _WIN32

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "platform/system.h"

namespace moldux::testing {

namespace {

void WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    ssize_t put = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

RunOutcome RunInChild(const std::string& folder, const ChildLimits& limits,
                      std::vector<std::string> typed, std::vector<std::string> arguments) {
  int channel[2];
  if (pipe(channel) != 0) return {-1, "pipe failed", 0};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    alarm(limits.timeout_seconds);
    if (limits.file_size) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit file_size{static_cast<rlim_t>(*limits.file_size),
                             static_cast<rlim_t>(*limits.file_size)};
      // Exit status 2 makes the parent report -1, so a limit that could not be set is not mistaken
      // for a result of the run.
      if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) _exit(2);
    }
    if (limits.user_id) {
      // The groups go first, because after setuid the process no longer has the right to change
      // them.
      if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(*limits.user_id)) != 0 ||
          setuid(static_cast<uid_t>(*limits.user_id)) != 0) {
        _exit(2);
      }
    }
    if (limits.address_space) {
      const rlimit space{static_cast<rlim_t>(*limits.address_space),
                         static_cast<rlim_t>(*limits.address_space)};
      if (setrlimit(RLIMIT_AS, &space) != 0) _exit(2);
    }
    std::unique_ptr<FileSystem> files = MakeFolderFileSystem(folder);
    const RunOutcome outcome = RunOnce(*files, std::move(typed), std::move(arguments));
    // The pipe is not a file: the limit does not apply to it.
    WriteAll(channel[1], std::string(1, static_cast<char>(outcome.status)) + outcome.console);
    // _exit skips the exit handlers and stdio buffers inherited from the test process, which would
    // otherwise be run and flushed twice.
    _exit(0);
  }
  // While the parent held this end open, the read loop would never see the end of the data.
  close(channel[1]);
  std::string received;
  char buffer[4096];
  // Reading comes before waitpid: a child with more output than the pipe holds would block in
  // write while the parent waited for it.
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.empty()) {
    return {-1, "the child run did not finish", 0};
  }
  // The status crossed as one byte and comes back as 0 to 255, so a run that returned -1 reads as
  // 255, apart from the -1 used for failures here.
  return {static_cast<unsigned char>(received[0]), received.substr(1), 0};
}

}  // namespace moldux::testing

#endif
