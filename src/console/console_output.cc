#include "console/console_output.h"

#include <string>

#include "base/run_failure.h"
#include "platform/signal_cleanup.h"

namespace moldux {

namespace {

// The text palette lists blue before red; ANSI lists red first.
constexpr int kAnsiOfPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int AnsiForeground(int colour) {
  int base = kAnsiOfPalette[colour & 7];
  return (colour & 8) ? 90 + base : 30 + base;
}

int AnsiBackground(int colour) {
  int base = kAnsiOfPalette[colour & 7];
  return (colour & 8) ? 100 + base : 40 + base;
}

constexpr std::string_view kResetColours = "\x1b[0m";

// The line as echoed: control bytes but TAB in caret form (byte 127 as "^?").
std::string CaretForm(std::string_view line) {
  std::string shown;
  for (char c : line) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 32 && c != '\t') || byte == 127) {
      shown += '^';
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

ConsoleOutput::ConsoleOutput(ConsoleDevice& device) : TextOutput(kScreenWidth), device_(device) {}

ConsoleOutput::~ConsoleOutput() { Finish(); }

void ConsoleOutput::Clear() {
  if (CanPosition()) device_.Write("\x1b[2J\x1b[H");
  SetColumn(1);
}

void ConsoleOutput::SetColours(int foreground, int background) {
  if (!CanPosition() || device_.ColourDisabled()) return;
  if (!coloured_) SetSignalConsoleReset(kResetColours);
  device_.Write("\x1b[" + std::to_string(AnsiForeground(foreground)) + ";" +
                std::to_string(AnsiBackground(background)) + "m");
  coloured_ = true;
}

void ConsoleOutput::MoveCursor(int row, int column) {
  if (CanPosition()) {
    device_.Write("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
  }
  SetColumn(column);
}

std::optional<std::string> ConsoleOutput::ReadLine() {
  std::optional<std::string> line;
  try {
    line = device_.ReadLine(kLineLimit);
  } catch (const InputError& error) {
    EndLine();
    throw RunFailure(std::string(" Cannot read standard input (") + error.what() + ").");
  }
  if (line && !device_.InputIsTerminal()) {
    WriteText(CaretForm(*line));
    EndLine();
  } else if (!line) {
    EndLine();  // the input ended without Enter; keep the screen in step
  } else {
    SetColumn(1);  // the terminal echoed the line and its Enter
  }
  return line;
}

void ConsoleOutput::Finish() {
  if (coloured_) device_.Write(kResetColours);
  device_.Flush();
  // The terminal has its colours back: a signal now has nothing to reset.
  if (coloured_) SetSignalConsoleReset("");
  coloured_ = false;
}

}  // namespace moldux
