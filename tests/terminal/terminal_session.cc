/*
 * Runs the program on a pseudo-terminal and feeds its output to a libvterm screen, so that tests
 * can examine text, colours and cursor as a user would see them. Pump moves output into
 * `unrendered_`, and the waiting methods pass it on to the emulator: WaitUntil byte by byte,
 * WaitForExit all at once. The query methods show only what has been rendered so far. `closed_`
 * tells that no more output will be read, and `exited_` that the child has been reaped and must
 * not be waited for or killed again.
 */
#include "terminal/terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace moldux::testing {

namespace {

// Only a program that is broken runs into this.
constexpr auto kGuard = std::chrono::minutes(1);

// Picks the inherited variables to leave out, so that the terminal the tests are started from does
// not affect the run. The '=' belongs to each prefix, so "TERMINFO=..." is kept.
bool Replaced(const std::string& entry) {
  for (const char* name : {"TERM=", "NO_COLOR=", "COLUMNS=", "LINES="}) {
    if (entry.starts_with(name)) return true;
  }
  return false;
}

// Encodes one code point in one to four bytes, with six bits in each trailing byte. U+2588 takes
// the three-byte branch and gives e2 96 88.
void AppendUtf8(std::string& text, std::uint32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xc0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xe0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    text += static_cast<char>(0xf0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// -2 stands for a colour given as RGB, which the program never sends.
int ColourIndex(const VTermColor& colour, bool foreground) {
  // Tested first, because a default colour in libvterm also carries an index or RGB value and
  // would otherwise be reported as that.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}

}  // namespace

TerminalSession::TerminalSession(const SessionSetup& setup) {
  terminal_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(terminal_, 1);
  screen_ = vterm_obtain_screen(terminal_);
  vterm_screen_reset(screen_, 1);
  state_ = vterm_obtain_state(terminal_);
  // Goes straight into the emulator, so this text is on the screen before the child prints
  // anything.
  vterm_input_write(terminal_, setup.shown_before.data(), setup.shown_before.size());

  // Everything the child needs is made before the fork.
  std::vector<std::string> argument_texts = {MOLDUX_BINARY};
  argument_texts.insert(argument_texts.end(), setup.arguments.begin(), setup.arguments.end());
  std::vector<std::string> environment_texts;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!Replaced(*entry)) environment_texts.emplace_back(*entry);
  }
  environment_texts.emplace_back("TERM=xterm");
  environment_texts.insert(environment_texts.end(), setup.environment.begin(),
                           setup.environment.end());
  // execve wants arrays of pointers ended by a null. These point into the strings above, which
  // must not be changed or moved from here on.
  std::vector<char*> arguments;
  for (std::string& text : argument_texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  std::vector<char*> environment;
  for (std::string& text : environment_texts) environment.push_back(text.data());
  environment.push_back(nullptr);

  struct winsize size = {};
  // The same size as the emulator's, so a program that asks for the window size lays out its
  // output for the screen being examined.
  size.ws_row = kRows;
  size.ws_col = kColumns;
  // The child gets the other side as its controlling terminal and standard streams; the parent
  // both types and reads through `master_`.
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (child_ == 0) {
    // The signals as a shell leaves them for a program it starts.
    sigset_t none;
    // Blocked and ignored signals are inherited through fork and execve, so the test runner's
    // settings would otherwise reach the program.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(number, SIG_DFL);
    // Has to follow the loop, which would undo it. An ignored signal stays ignored across execve,
    // as under nohup.
    if (setup.hangup_ignored) signal(SIGHUP, SIG_IGN);
    if (chdir(setup.folder.c_str()) != 0) _exit(126);
    execve(MOLDUX_BINARY, arguments.data(), environment.data());
    // Reached only when execve fails. 127, like 126 above, is a status shells use for a command
    // that could not be run.
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (!exited_) {
    // SIGKILL cannot be caught or ignored, so the wait after it does not depend on the program's
    // cooperation, and it keeps a zombie from being left behind.
    kill(child_, SIGKILL);
    waitpid(child_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(terminal_);
}

void TerminalSession::Type(std::string_view keys) {
  while (!keys.empty()) {
    // write may take part of the keys or be interrupted by a signal; the loop then sends what
    // remains.
    ssize_t put = write(master_, keys.data(), keys.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw std::runtime_error(std::string("typing: ") + std::strerror(errno));
    keys.remove_prefix(static_cast<std::size_t>(put));
  }
}

// Gives false once the terminal is closed or poll fails. A timeout or an interrupted call gives
// true, so callers can loop on it but need a deadline of their own.
bool TerminalSession::Pump(int wait_ms) {
  if (closed_) return false;
  struct pollfd ready = {master_, POLLIN, 0};
  int events = poll(&ready, 1, wait_ms);
  if (events < 0 && errno == EINTR) return true;
  if (events <= 0) return events == 0;
  char buffer[65536];
  // poll reports a hangup as an event too, so it is this read that tells new output from the end.
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (got <= 0) {  // EIO: every process has closed the terminal
    closed_ = true;
    return false;
  }
  unrendered_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

void TerminalSession::RenderByte() {
  // Needs a byte in `unrendered_`. The emulator keeps its parsing state between calls, so an
  // escape sequence or a UTF-8 character may arrive in pieces.
  vterm_input_write(terminal_, unrendered_.data(), 1);
  unrendered_.erase(0, 1);
}

bool TerminalSession::WaitUntil(const std::function<bool()>& shown) {
  const auto deadline = std::chrono::steady_clock::now() + kGuard;
  for (;;) {
    while (!unrendered_.empty()) {
      // Testing before each byte catches a state that is on the screen only briefly, even when
      // later output came in the same read. On success the remaining bytes wait for the next call,
      // and the screen stays as it was at that moment.
      if (shown()) return true;
      RenderByte();
    }
    if (shown()) return true;
    // The short wait lets the deadline below be checked even while the program prints nothing.
    if (!Pump(100) && unrendered_.empty()) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
}

// Rows are compared without their trailing blanks and with "\n" between them, so a text that spans
// rows must contain the line ends.
bool TerminalSession::WaitForText(std::string_view text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

int TerminalSession::WaitForExit() {
  const auto deadline = std::chrono::steady_clock::now() + kGuard;
  // Output is drained before the exit is awaited, because a program blocked on a full terminal
  // buffer would never end.
  while (Pump(100) && std::chrono::steady_clock::now() < deadline) {
  }
  vterm_input_write(terminal_, unrendered_.data(), unrendered_.size());
  unrendered_.clear();
  while (Running() && std::chrono::steady_clock::now() < deadline) usleep(10000);
  if (!exited_) {  // the guard ran out
    kill(child_, SIGKILL);
    waitpid(child_, &status_, 0);
    exited_ = true;
  }
  // This is the raw waitpid status, to be taken apart with WIFEXITED, WEXITSTATUS and the like.
  return status_;
}

bool TerminalSession::Running() {
  // With WNOHANG, waitpid gives 0 while the child runs and its pid once, when it is reaped, at
  // which point `status_` is final.
  if (!exited_ && waitpid(child_, &status_, WNOHANG) == child_) exited_ = true;
  return !exited_;
}

void TerminalSession::Hangup() {
  // Closing the master side hangs up the terminal, for which the kernel sends SIGHUP. The -1 keeps
  // the destructor from closing the descriptor again, and `closed_` makes Pump return at once.
  close(master_);
  master_ = -1;
  closed_ = true;
}

std::string TerminalSession::Row(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += Cell(row, column).text;
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TerminalSession::Screen() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += Row(row) + "\n";
  return text;
}

ScreenCell TerminalSession::Cell(int row, int column) const {
  VTermScreenCell cell = {};
  // Rows and columns count from 1 in this class and from 0 in libvterm.
  VTermPos position = {row - 1, column - 1};
  vterm_screen_get_cell(screen_, position, &cell);
  ScreenCell result;
  // A cell can hold a base character and combining marks, ended by a zero. One with no character
  // becomes a blank, which keeps later columns of Row in place.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(result.text, cell.chars[i]);
  }
  if (result.text.empty()) result.text = " ";
  result.foreground = ColourIndex(cell.fg, true);
  result.background = ColourIndex(cell.bg, false);
  return result;
}

int TerminalSession::CursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(state_, &position);
  return position.row + 1;
}

int TerminalSession::CursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(state_, &position);
  return position.col + 1;
}

int TerminalSession::PenForeground() const {
  VTermValue value;
  // The pen is the colour that the next printed character would get, which can differ from the
  // colour of the cell at the cursor.
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
  return ColourIndex(value.color, true);
}

int TerminalSession::PenBackground() const {
  VTermValue value;
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
  return ColourIndex(value.color, false);
}

}  // namespace moldux::testing
