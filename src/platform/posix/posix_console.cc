// The console of a POSIX process: standard output and input as file
// descriptors 1 and 0. Output is collected and sent in few writes.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

  std::optional<std::string> ReadLine(std::size_t max_length) override {
    Flush();
    std::string line;
    bool any = false;
    for (;;) {
      if (next_ == filled_) {
        ssize_t got = read(0, buffer_, sizeof buffer_);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        next_ = 0;
        filled_ = static_cast<std::size_t>(got);
      }
      char byte = buffer_[next_++];
      any = true;
      if (byte == '\n') {
        if (!line.empty() && line.back() == '\r' && line.size() <= max_length) line.pop_back();
        break;
      }
      // One byte beyond the limit is kept to recognise a CR before the LF.
      if (line.size() <= max_length) line.push_back(byte);
    }
    if (!any) return std::nullopt;
    if (line.size() > max_length) line.resize(max_length);
    return line;
  }

 private:
  void Flush() {
    WriteAll(1, pending_);
    pending_.clear();
  }

  bool output_is_terminal_ = false;
  bool colour_disabled_ = false;
  bool input_is_terminal_ = false;
  std::string pending_;
  char buffer_[4096];
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace

std::unique_ptr<ConsoleDevice> MakeSystemConsole() { return std::make_unique<PosixConsole>(); }

std::vector<std::string> CommandArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

void PreparePlatform() {}

}  // namespace moldux
