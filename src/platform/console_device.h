// The console as the operating system offers it: bytes out, one line in, and
// what kind of device sits behind standard input and output. Everything the
// program shows goes through ConsoleOutput (console/console_output.h), which
// decides which escape sequences to send; this interface only carries bytes.
#ifndef MOLDUX_PLATFORM_CONSOLE_DEVICE_H_
#define MOLDUX_PLATFORM_CONSOLE_DEVICE_H_

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace moldux {

// Standard input could not be read; what() gives the reason in words.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& reason) : std::runtime_error(reason) {}
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // True when standard output is a terminal that understands ANSI escape
  // sequences (not TERM=dumb; on Windows, virtual-terminal processing is on).
  virtual bool OutputIsTerminal() const = 0;

  // True when the colours should be left out although escapes work
  // (a non-empty NO_COLOR in the environment).
  virtual bool ColourDisabled() const = 0;

  // True when standard input is a terminal, which echoes what is typed.
  virtual bool InputIsTerminal() const = 0;

  // Writes the bytes to standard output exactly as given. They may be held
  // back until Flush, ReadLine or the end of the device.
  virtual void Write(std::string_view bytes) = 0;

  // Writes the bytes to standard error exactly as given, at once (after
  // whatever Write has collected).
  virtual void WriteError(std::string_view bytes) = 0;

  // Sends every byte written so far.
  virtual void Flush() = 0;

  // Why output sent to standard output was lost, in the system's words;
  // nullopt when every byte arrived, and also when its reader has gone (a
  // pipe closed at the other end), whose output is dropped without a fault.
  // After a loss the rest of the output is dropped.
  virtual std::optional<std::string> OutputFailure() const { return std::nullopt; }

  // Sends what was written, then reads one line from standard input and
  // returns it without its line end (LF, or CR LF), cut to its first
  // max_length bytes. Returns nullopt when the input has ended before any
  // byte of a line. Throws InputError when the input cannot be read, and,
  // when it is not a terminal, when a line runs over kPipedLineLimit bytes
  // without a line end.
  virtual std::optional<std::string> ReadLine(std::size_t max_length) = 0;
};

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_CONSOLE_DEVICE_H_
