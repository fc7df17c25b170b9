// The console device of every system (ConsoleDevice), written once: output
// collected and sent in few writes (when 4 KiB have collected, when the
// screen asks for it, before a line is read or an error written, and at the
// end), and the colour decision from TERM and NO_COLOR. Each system supplies
// its standard streams (ConsoleStreams).
#ifndef MOLDUX_PLATFORM_BUFFERED_CONSOLE_H_
#define MOLDUX_PLATFORM_BUFFERED_CONSOLE_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console_device.h"

namespace moldux {

// What became of bytes written to standard output.
struct OutputResult {
  enum class Kind { kWritten, kReaderGone, kFailed };
  Kind kind = Kind::kWritten;
  std::string reason;  // the system's words, for kFailed
};

// The standard streams of one system.
class ConsoleStreams {
 public:
  virtual ~ConsoleStreams() = default;

  // True when standard output shows escape sequences (a terminal; on
  // Windows a console window, where this call turns them on). Asked once,
  // and only when TERM does not rule escapes out.
  virtual bool OutputTakesEscapes() = 0;

  // True when standard input is a terminal. Asked once.
  virtual bool InputIsTerminal() = 0;

  // Writes every byte to standard output, and says whether they arrived, the
  // reader had gone (a closed pipe), or the write failed.
  virtual OutputResult WriteOutput(std::string_view bytes) = 0;

  // Writes every byte to standard error; bytes that cannot be written are
  // dropped (there is nowhere left to report that).
  virtual void WriteError(std::string_view bytes) = 0;

  // One line from standard input, as ConsoleDevice::ReadLine.
  virtual std::optional<std::string> ReadLine(std::size_t max_length) = 0;
};

// The most output bytes held back before they are sent.
inline constexpr std::size_t kConsoleOutputBlock = 4096;

class BufferedConsole final : public ConsoleDevice {
 public:
  // `term` and `no_colour` are the values of TERM and NO_COLOR, empty when
  // unset: TERM=dumb turns escapes off, a non-empty NO_COLOR turns the
  // colours off.
  BufferedConsole(std::unique_ptr<ConsoleStreams> streams, std::string_view term,
                  std::string_view no_colour);
  // Sends what is still held back.
  ~BufferedConsole() override;

  bool OutputIsTerminal() const override { return output_is_terminal_; }
  bool ColourDisabled() const override { return colour_disabled_; }
  bool InputIsTerminal() const override { return input_is_terminal_; }
  void Write(std::string_view bytes) override;
  void WriteError(std::string_view bytes) override;
  void Flush() override;
  std::optional<std::string> OutputFailure() const override { return output_failure_; }
  std::optional<std::string> ReadLine(std::size_t max_length) override;

 private:
  std::unique_ptr<ConsoleStreams> streams_;
  bool output_is_terminal_;
  bool colour_disabled_;
  bool input_is_terminal_;
  std::string pending_;
  // Set once standard output failed or its reader went: nothing more is sent.
  bool output_stopped_ = false;
  std::optional<std::string> output_failure_;
};

// The console on `streams`, with TERM and NO_COLOR read from the environment.
std::unique_ptr<ConsoleDevice> MakeBufferedConsole(std::unique_ptr<ConsoleStreams> streams);

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_BUFFERED_CONSOLE_H_
