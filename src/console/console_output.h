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

#include "console/text_output.h"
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

  // True when the cursor can be placed and the screen cleared.
  bool CanPosition() const { return device_.OutputIsTerminal(); }

  // Fills the screen with the current background and puts the cursor in
  // row 1, column 1. Writes nothing when the output is not a terminal.
  void Clear();

  // Sets the colours of the text written next (palette indexes 0 to 15).
  void SetColours(int foreground, int background);

  // Moves the cursor to a row and column of the screen, both from 1.
  void MoveCursor(int row, int column);

  // Reads one typed line of at most 255 characters. Afterwards the cursor
  // stands at the start of the next line; when the input is not a terminal
  // (so nothing echoed it) the line is echoed. Returns nullopt at the end of
  // the input.
  std::optional<std::string> ReadLine();

  // Puts the terminal's own colours back; called once when the program ends.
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
