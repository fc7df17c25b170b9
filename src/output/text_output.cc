/*
 * Sends text, numbers and tabs to Emit while tracking the column they reach. Text goes through
 * WriteText, which advances column_; EndLine sends the line end directly and resets it.
 * PrintNumber and ColumnTab consult that column to decide whether a new line is needed first.
 */
#include "output/text_output.h"

#include <string>

#include "base/dos_names.h"

namespace moldux {

std::string OnOneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

std::string ControlBytesAsQuestionMarks(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (IsControlByte(static_cast<unsigned char>(c))) c = '?';
  }
  return shown;
}

void TextOutput::WriteText(std::string_view text) {
  Emit(text);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) continue;
    ++column_;
    // A screen line that is full continues on the next one.
    if (width_ > 0 && column_ > width_) column_ = 1;
  }
}

void TextOutput::EndLine() {
  Emit(LineEnd());
  column_ = 1;
}

void TextOutput::WriteLine(std::string_view text) {
  WriteText(text);
  EndLine();
}

void TextOutput::WriteOnOneLine(std::string_view text) {
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, kPiece);
    WriteText(OnOneLine(piece));
    text.remove_prefix(piece.size());
  }
}

void TextOutput::PrintNumber(double value, NumberKind kind) {
  std::string text = PrintForm(value, kind);
  int room = width_ - column_ + 1;
  // At width 80 and column 78 the room is 3, so a four-character number moves to a new line. At
  // column 1 a break would only add a blank line.
  if (width_ > 0 && column_ != 1 && static_cast<int>(text.size()) > room) EndLine();
  WriteText(text);
}

void TextOutput::ColumnTab(int column) {
  int target = column < 1 ? 1 : column;
  // With width 80, column 95 becomes 94 % 80 + 1 = 15.
  if (width_ > 0) target = (target - 1) % width_ + 1;
  if (column_ > target) {
    EndLine();
  }
  if (column_ < target) WriteText(std::string(static_cast<std::size_t>(target - column_), ' '));
}

}  // namespace moldux
