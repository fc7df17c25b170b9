// A console device for tests: records every byte written (standard output
// and standard error apart) and answers ReadLine from a list of prepared
// lines. It can pose as a terminal.
#ifndef MOLDUX_TESTS_SUPPORT_FAKE_CONSOLE_H_
#define MOLDUX_TESTS_SUPPORT_FAKE_CONSOLE_H_

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_device.h"

namespace moldux::testing {

class FakeConsole : public ConsoleDevice {
 public:
  // `typed` are the lines typed at the prompt; after them the input ends.
  explicit FakeConsole(std::vector<std::string> typed = {}, bool terminal = false,
                       bool no_colour = false)
      : typed_(typed.begin(), typed.end()), terminal_(terminal), no_colour_(no_colour) {}

  bool OutputIsTerminal() const override { return terminal_; }
  bool ColourDisabled() const override { return no_colour_; }
  bool InputIsTerminal() const override { return terminal_; }
  void Write(std::string_view bytes) override { written_.append(bytes); }
  void WriteError(std::string_view bytes) override { errors_.append(bytes); }
  void Flush() override {
    if (flushed_.empty() || flushed_.back() != written_.size()) flushed_.push_back(written_.size());
  }
  std::optional<std::string> ReadLine(std::size_t max_length) override {
    Flush();
    ++reads_;
    if (typed_.empty() && !read_failure_.empty()) throw InputError(read_failure_);
    if (typed_.empty()) return std::nullopt;
    std::string line = typed_.front();
    typed_.pop_front();
    if (line.size() > max_length) line.resize(max_length);
    return line;
  }

  // After the typed lines, reading fails with `reason` instead of ending.
  void FailAfterTyped(std::string reason) { read_failure_ = std::move(reason); }

  // Everything written so far.
  const std::string& Written() const { return written_; }
  // Everything written to standard error so far.
  const std::string& Errors() const { return errors_; }
  // What had been written at each flush (a ReadLine counts as one), each
  // length once.
  std::vector<std::string> FlushedScreens() const {
    std::vector<std::string> screens;
    for (std::size_t length : flushed_) screens.push_back(written_.substr(0, length));
    return screens;
  }
  int Reads() const { return reads_; }

 private:
  std::deque<std::string> typed_;
  bool terminal_;
  bool no_colour_;
  std::string written_;
  std::string errors_;
  std::vector<std::size_t> flushed_;
  std::string read_failure_;
  int reads_ = 0;
};

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_FAKE_CONSOLE_H_
