// The console of a POSIX process: standard output, error and input as file
// descriptors 1, 2 and 0. Output is collected and sent in few writes: when 4
// KiB have collected, when the screen asks for it, and before a line is read
// or an error written.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/piped_line_reader.h"
#include "platform/system.h"

namespace moldux {

namespace {

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // nowhere left to report a broken console
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

class PosixConsole : public ConsoleDevice {
 public:
  PosixConsole() {
    const char* term = std::getenv("TERM");
    const char* no_colour = std::getenv("NO_COLOR");
    output_is_terminal_ = isatty(1) == 1 && !(term != nullptr && std::strcmp(term, "dumb") == 0);
    colour_disabled_ = no_colour != nullptr && no_colour[0] != '\0';
    input_is_terminal_ = isatty(0) == 1;
  }
  ~PosixConsole() override { Flush(); }

  bool OutputIsTerminal() const override { return output_is_terminal_; }
  bool ColourDisabled() const override { return colour_disabled_; }
  bool InputIsTerminal() const override { return input_is_terminal_; }

  void Write(std::string_view bytes) override {
    pending_.append(bytes);
    if (pending_.size() >= 4096) Flush();
  }

  void WriteError(std::string_view bytes) override {
    Flush();
    WriteAll(2, bytes);
  }

  void Flush() override {
    WriteAll(1, pending_);
    pending_.clear();
  }

  std::optional<std::string> ReadLine(std::size_t max_length) override {
    Flush();
    return input_.ReadLine(max_length);
  }

 private:
  bool output_is_terminal_ = false;
  bool colour_disabled_ = false;
  bool input_is_terminal_ = false;
  std::string pending_;
  PipedLineReader input_{[](char* buffer, std::size_t size) -> std::size_t {
    for (;;) {
      ssize_t got = read(0, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      // EBADF when standard input is not open; EIO when its terminal is gone.
      if (errno != EINTR) throw InputError(std::strerror(errno));
    }
  }};
};

}  // namespace

std::unique_ptr<ConsoleDevice> MakeSystemConsole() { return std::make_unique<PosixConsole>(); }

// A closed output pipe and a file-size limit would otherwise end the process
// at once (SIGPIPE, SIGXFSZ), in the middle of a file and with its temporary
// file left behind. Ignored, they make the write fail instead: a generated
// file that cannot be written takes the run's error path (the error line
// names it, its temporary file goes, the earlier file stays), and console
// output to a reader that has gone is dropped like any console failure.
void PreparePlatform() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace moldux
