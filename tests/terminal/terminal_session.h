// The built program on a pseudo-terminal, as a user at a real terminal sees
// it: keys are typed into the terminal and everything the program writes is
// rendered by libvterm into an 80x25 screen of cells, which tests inspect.
// Tests wait for what the screen shows, never for a length of time; a guard
// of a minute only keeps a broken program from hanging the suite.
#ifndef MOLDUX_TESTS_TERMINAL_TERMINAL_SESSION_H_
#define MOLDUX_TESTS_TERMINAL_TERMINAL_SESSION_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace moldux::testing {

// A colour as the terminal holds it: kDefaultColour, or an index 0 to 15 of
// the ANSI palette (1 red, 7 light grey, 10 light green, 11 yellow).
inline constexpr int kDefaultColour = -1;

struct ScreenCell {
  std::string text;  // the character in UTF-8; a blank for an empty cell
  int foreground;
  int background;
};

struct SessionSetup {
  std::string folder;                    // the program's current folder
  std::vector<std::string> arguments;    // after the program name
  std::vector<std::string> environment;  // NAME=VALUE added to the test's own
  bool hangup_ignored = false;           // started with SIGHUP ignored (nohup)
  std::string shown_before;              // on the screen before the program starts
};

class TerminalSession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Starts the program on a new pseudo-terminal of kRows x kColumns, with
  // TERM=xterm and without NO_COLOR unless `setup` names them.
  explicit TerminalSession(const SessionSetup& setup);
  // Kills the program when it still runs.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Types the keys ("\r" is Enter, "\x03" Ctrl+C).
  void Type(std::string_view keys);

  // Renders the program's output, a byte at a time, until `shown()` holds,
  // and returns true; the rest stays for later, so the screen is seen at the
  // first moment it shows what is waited for. Returns false when the
  // program's output ended (or the guard ran out) first.
  bool WaitUntil(const std::function<bool()>& shown);
  bool WaitForText(std::string_view text);

  // Renders all output until the terminal closes, then returns the wait
  // status of the program (as waitpid gives it).
  int WaitForExit();

  // True while the program has not ended.
  bool Running();

  // Closes the terminal's master side, as when the terminal window goes.
  void Hangup();

  // Row `row` (from 1) as text, trailing blanks dropped.
  std::string Row(int row) const;
  // Every row, each followed by a line end.
  std::string Screen() const;
  // The cell at `row` and `column`, both from 1.
  ScreenCell Cell(int row, int column) const;
  // The cursor, both from 1.
  int CursorRow() const;
  int CursorColumn() const;
  // The colours that text written now would get.
  int PenForeground() const;
  int PenBackground() const;

 private:
  // Reads once from the terminal (waiting at most `wait_ms`) into
  // unrendered_; false once the terminal is closed.
  bool Pump(int wait_ms);
  void RenderByte();

  pid_t child_ = -1;
  int master_ = -1;
  bool closed_ = false;
  std::string unrendered_;  // read from the terminal, not yet rendered
  int status_ = 0;
  bool exited_ = false;
  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
};

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_TERMINAL_TERMINAL_SESSION_H_
