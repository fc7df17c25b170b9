// The POSIX signal handler. It runs once: each signal is blocked while it
// runs, and its action is back to the default before it raises the signal
// again, which then ends the process as soon as the handler returns.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "platform/signal_cleanup.h"
#include "platform/signal_cleanup_state.h"

namespace moldux {

namespace {

// Every signal whose default action ends the process without a fault of
// its own. SIGPIPE and SIGXFSZ are ignored instead (PreparePlatform); a
// fault (SIGSEGV, SIGBUS, SIGABRT) is left alone, as the state it leaves
// cannot be trusted to run the clean-up.
constexpr int kHandledSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

std::atomic<bool> installed{false};

void RemovePath(const char* path) { unlink(path); }

void WriteReset() {
  std::size_t length = 0;
  const char* bytes = signal_cleanup::ConsoleReset(&length);
  while (length > 0) {
    ssize_t put = write(1, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    length -= static_cast<std::size_t>(put);
  }
}

extern "C" void OnEndingSignal(int number) {
  signal_cleanup::RemoveRegisteredPaths(RemovePath);
  WriteReset();
  signal(number, SIG_DFL);
  raise(number);
}

}  // namespace

void InstallSignalCleanup() {
  if (installed.exchange(true)) return;
  struct sigaction action = {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int number : kHandledSignals) sigaddset(&action.sa_mask, number);
  for (int number : kHandledSignals) {
    struct sigaction found = {};
    if (sigaction(number, nullptr, &found) != 0) continue;
    if (found.sa_handler == SIG_IGN) continue;  // nohup and the like
    sigaction(number, &action, nullptr);
  }
}

}  // namespace moldux
