// The console screen as the program draws it: an 80-column text screen with
// the 16 colours of the DOS text palette and a movable cursor. All terminal
// logic lives here. On a terminal it sends ANSI escape sequences; when
// standard output is not a terminal (or TERM=dumb) it sends plain text only;
// a non-empty NO_COLOR keeps clearing and cursor moves but drops colours.
#ifndef MOLDUX_CONSOLE_CONSOLE_OUTPUT_H_
#define MOLDUX_CONSOLE_CONSOLE_OUTPUT_H_

#include <optional>
#include <string>
#include <string_view>

#include "output/text_output.h"
#include "platform/console_device.h"

namespace moldux {

// Palette indexes of the colours the screens use.
enum PaletteColour : int {
  kBlack = 0,
  kRed = 4,
  kLightGrey = 7,
  kLightGreen = 10,
  kYellow = 14,
};

class ConsoleOutput : public TextOutput {
 public:
  static constexpr int kScreenWidth = 80;
  // The longest line the project-name prompt accepts.
  static constexpr std::size_t kLineLimit = 255;

  explicit ConsoleOutput(ConsoleDevice& device);
  // Finishes the screen (see Finish), also when the run ends by an exception.
  ~ConsoleOutput() override;
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // True when the cursor can be placed and the screen cleared.
  bool CanPosition() const { return device_.OutputIsTerminal(); }

  // True when the typed lines come from a terminal rather than a pipe or file.
  bool InputIsTerminal() const { return device_.InputIsTerminal(); }

  // Fills the screen with the current background and puts the cursor in
  // row 1, column 1. Writes nothing when the output is not a terminal.
  void Clear();

  // Sets the colours of the text written next (palette indexes 0 to 15).
  // From the first colour on, a signal that ends the process writes the
  // reset sequence (platform/signal_cleanup.h), until Finish.
  void SetColours(int foreground, int background);

  // Moves the cursor to a row and column of the screen, both from 1.
  void MoveCursor(int row, int column);

  // Sends the screen as drawn so far; called where a screen is complete.
  void Flush() { device_.Flush(); }

  // Sends the screen, then reads one typed line of at most 255 characters.
  // Afterwards the cursor stands at the start of the next line; when the
  // input is not a terminal (so nothing echoed it) the line is echoed, each
  // control byte but TAB in caret form (ESC as "^["), so that typed bytes
  // cannot act on the terminal. Returns nullopt at the end of the input.
  // Throws RunFailure (" Cannot read standard input (REASON).") when the
  // input cannot be read.
  std::optional<std::string> ReadLine();

  // Puts the terminal's own colours back and sends the screen; called when
  // the program ends. Later calls only send what was written since.
  void Finish();

 protected:
  void Emit(std::string_view bytes) override { device_.Write(bytes); }
  std::string_view LineEnd() const override { return "\n"; }

 private:
  ConsoleDevice& device_;
  bool coloured_ = false;
};

}  // namespace moldux

#endif  // MOLDUX_CONSOLE_CONSOLE_OUTPUT_H_
