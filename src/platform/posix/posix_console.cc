// The standard streams of a POSIX process: file descriptors 1, 2 and 0,
// under the console of platform/buffered_console.h.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/buffered_console.h"
#include "platform/piped_line_reader.h"
#include "platform/system.h"

namespace moldux {

namespace {

OutputResult WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(descriptor, bytes.data(), bytes.size());
    int error = put < 0 ? errno : put == 0 ? ENOSPC : 0;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      // Left non-blocking by whoever shares it: wait until it takes more.
      pollfd ready{descriptor, POLLOUT, 0};
      error = poll(&ready, 1, -1) < 0 ? errno : EINTR;
    }
    if (error == EINTR) continue;
    if (error == EPIPE) return {OutputResult::Kind::kReaderGone, ""};
    if (error != 0) return {OutputResult::Kind::kFailed, std::strerror(error)};
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

// True once the terminal on standard input has hung up (its window closed);
// the end of the input typed at a terminal that stays (Ctrl+D) is no hangup.
bool TerminalHungUp() {
  pollfd state{0, 0, 0};
  return poll(&state, 1, 0) == 1 && (state.revents & POLLHUP) != 0;
}

// Fills `buffer` from standard input; 0 at the end of the input.
//
// When its terminal goes, the system fails a read that already waits (EIO)
// and only then sends SIGHUP; a read that starts during or after the hangup
// finds the end of the input instead. The prompt is shown before the read
// starts, so which of the two the run meets is chance. Both are the hangup:
// the process ends as SIGHUP ends it (the clean-up handler), without waiting
// for the signal to arrive, and with SIGHUP ignored the read fails. Never an
// empty answer, which would end the run as if all were well.
std::size_t ReadInput(char* buffer, std::size_t size, bool from_terminal) {
  for (;;) {
    const ssize_t got = read(0, buffer, size);
    if (got > 0) return static_cast<std::size_t>(got);
    const int error = got < 0 ? errno : 0;
    if (error == EINTR) continue;
    if (from_terminal && TerminalHungUp()) {
      raise(SIGHUP);  // returns when SIGHUP is ignored
      throw InputError(std::strerror(EIO));
    }
    if (got == 0) return 0;
    // EBADF when standard input is not open; EIO also when the process
    // group reads a terminal it has lost (an orphaned background job).
    throw InputError(std::strerror(error));
  }
}

class PosixStreams : public ConsoleStreams {
 public:
  bool OutputTakesEscapes() override { return isatty(1) == 1; }
  bool InputIsTerminal() override { return input_is_terminal_; }
  OutputResult WriteOutput(std::string_view bytes) override { return WriteAll(1, bytes); }
  void WriteError(std::string_view bytes) override { WriteAll(2, bytes); }
  std::optional<std::string> ReadLine(std::size_t max_length) override {
    return input_.ReadLine(max_length);
  }

 private:
  // Asked at the start: a terminal that has hung up is no longer one.
  const bool input_is_terminal_ = isatty(0) == 1;
  PipedLineReader input_{[this](char* buffer, std::size_t size) {
    return ReadInput(buffer, size, input_is_terminal_);
  }};
};

}  // namespace

std::unique_ptr<ConsoleDevice> MakeSystemConsole() {
  return MakeBufferedConsole(std::make_unique<PosixStreams>());
}

// A standard stream that was closed when the process started is opened on
// the null device, first of all: the next file opened would otherwise take
// its descriptor, and the screen would go into a generated file. Output to
// it is dropped there; open for writing alone, it fails a read as a closed
// descriptor does (EBADF).
//
// A closed output pipe and a file-size limit would otherwise end the process
// at once (SIGPIPE, SIGXFSZ), in the middle of a file and with its temporary
// file left behind. Ignored, they make the write fail instead: a generated
// file that cannot be written takes the run's error path (the error line
// names it, its temporary file goes, the earlier file stays), and console
// output to a reader that has gone is dropped like any console failure.
void PreparePlatform() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, which is this one: those below are open.
    const int opened = open("/dev/null", O_WRONLY);
    if (opened > descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace moldux
