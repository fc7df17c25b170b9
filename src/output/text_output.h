// A destination of text that keeps its column: a generated file or the
// console. Lines are made of pieces (texts and numbers in print form) and end
// with a line end; the column tab pads a line with blanks up to a column.
#ifndef MOLDUX_OUTPUT_TEXT_OUTPUT_H_
#define MOLDUX_OUTPUT_TEXT_OUTPUT_H_

#include <string>
#include <string_view>

#include "base/number_forms.h"

namespace moldux {

// The text with every CR and LF turned into a blank. Text from a quoted input
// field can hold line ends; written as a piece it would split a line of a
// generated file (a key of the INI, a row of the reference file) in two.
std::string OnOneLine(std::string_view text);

// The text with every control byte (below 32, or 127) turned into "?", for
// showing a typed or read name on a terminal: an escape sequence in it would
// act on the terminal instead of showing.
std::string ControlBytesAsQuestionMarks(std::string_view text);

class TextOutput {
 public:
  virtual ~TextOutput() = default;

  // Writes the bytes as they are: no separator, no line end.
  void WriteText(std::string_view text);

  // Ends the line: CR LF in a file; on the console the cursor goes to the
  // start of the next line.
  void EndLine();

  // A whole line: the text, then the line end.
  void WriteLine(std::string_view text);

  // Writes the text with every CR and LF as a blank (see OnOneLine), a
  // piece at a time, so that a long text is never copied whole.
  void WriteOnOneLine(std::string_view text);

  // Writes the number in print form. On the console a line end comes first
  // when the print form would not fit into the rest of the line.
  void PrintNumber(double value, NumberKind kind);

  // Pads with blanks so that the next piece begins in column `column`; when
  // the line is already beyond it, ends the line and pads the new one.
  void ColumnTab(int column);

  // 1 plus the characters of code 32 to 255 written since the last line end.
  int Column() const { return column_; }

 protected:
  // `width` is 0 for a destination without width (a file) or the screen
  // width of the console.
  explicit TextOutput(int width) : width_(width) {}

  // Delivers bytes to the destination.
  virtual void Emit(std::string_view bytes) = 0;

  // The byte sequence of a line end.
  virtual std::string_view LineEnd() const = 0;

  // Sets the column after a cursor move.
  void SetColumn(int column) { column_ = column; }

 private:
  int width_;
  int column_ = 1;
};

}  // namespace moldux

#endif  // MOLDUX_OUTPUT_TEXT_OUTPUT_H_
