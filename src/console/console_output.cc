#include "console/console_output.h"

#include <string>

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

}  // namespace

ConsoleOutput::ConsoleOutput(ConsoleDevice& device) : TextOutput(kScreenWidth), device_(device) {}

void ConsoleOutput::Clear() {
  if (CanPosition()) device_.Write("\x1b[2J\x1b[H");
  SetColumn(1);
}

void ConsoleOutput::SetColours(int foreground, int background) {
  if (!CanPosition() || device_.ColourDisabled()) return;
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
  std::optional<std::string> line = device_.ReadLine(kLineLimit);
  if (line && !device_.InputIsTerminal()) {
    WriteText(*line);
    EndLine();
  } else if (!line) {
    EndLine();  // the input ended without Enter; keep the screen in step
  } else {
    SetColumn(1);  // the terminal echoed the line and its Enter
  }
  return line;
}

void ConsoleOutput::Finish() {
  if (coloured_) device_.Write("\x1b[0m");
  coloured_ = false;
}

}  // namespace moldux
