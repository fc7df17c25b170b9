// Reads a text file as a stream of comma-separated fields. A field ends at a
// comma or a line end (CR, LF or CR LF); a field that starts with a double
// quote runs to the next double quote, commas and line ends included. Leading
// blanks are skipped, plain fields are trimmed, NUL bytes vanish, and a byte
// 26 (Ctrl-Z) ends the input. The definition file and the quote files are
// read only through this.
#ifndef MOLDUX_DEFINITION_FIELD_READER_H_
#define MOLDUX_DEFINITION_FIELD_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace moldux {

// The input ended before a field began. Once thrown, every further ReadField
// on the same reader throws it again.
class EndOfInput : public std::runtime_error {
 public:
  EndOfInput() : std::runtime_error("end of input") {}
};

// The most bytes of the file one field may take; a longer one is reported as
// a read failure of the file. Every byte from the end of the field before
// counts, the blanks before the field, its trailing blanks and its NUL bytes
// included; only the double quotes of a quoted field do not.
inline constexpr std::size_t kMaxFieldLength = std::size_t{64} << 20;

// How much of the file one read takes in. Memory use is this plus the longest
// field, whatever the size of the file.
inline constexpr std::size_t kFieldReaderBlockSize = std::size_t{1} << 20;

// How the field last read is set apart from the one before it.
enum class FieldSeparation {
  kLineStart,   // it starts a line (or the file)
  kAfterComma,  // a comma on the same line ended the field before it
  kAfterQuote,  // it follows the closing quote of a quoted field on the same line
};

// What the reader did to the bytes of the field last read, beyond trimming.
enum class FieldShape {
  kPlain,
  kQuoted,         // a quoted field closed by its double quote
  kUnclosed,       // a quoted field that runs to the end of the input
  kCutAfterQuote,  // a plain field that starts with TABs and a double quote and
                   // holds more than blanks and TABs after the second double
                   // quote: that text is dropped
  kOpenAfterTab,   // a plain field that starts with TABs and a double quote and
                   // holds no second one: the quote opened no quoted field, so a
                   // comma or line end ended it
};

class FieldReader {
 public:
  FieldReader();
  // Reads the file in blocks of `block_size` bytes (at least 1) instead of
  // kFieldReaderBlockSize; tests use tiny blocks to put block edges anywhere.
  explicit FieldReader(std::size_t block_size);
  ~FieldReader();
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  // Opens the named file for reading from its first byte. Throws FileError
  // (kOpen) when it cannot be opened; the reader then stays closed.
  void OpenFile(FileSystem& files, const std::string& name);

  // Returns the next field. Throws EndOfInput when only blanks remain before
  // the end of input, and FileError (kRead) when reading fails or the field
  // is longer than kMaxFieldLength.
  std::string ReadField();

  // The same as ReadField without the copy: the text stays valid only until
  // the next call on this reader. For callers that look at most fields once
  // and keep few of them (a definition file is mostly comments).
  std::string_view NextField();

  // `field`, the text NextField has just returned, as a string of its own.
  // A field the reader collected across blocks hands over the reader's
  // memory instead of being copied, so a long field kept is not held twice;
  // `field` is no longer valid then.
  std::string TakeField(std::string_view field);

  // The byte offset in the file at which the field last returned by
  // ReadField or NextField begins (its opening quote, for a quoted field);
  // 0 before the first. Diagnostics turn it into a line number. It stays
  // after CloseFile until the next OpenFile.
  std::uint64_t FieldStart() const;

  // How the field last returned came about. Cheap: the reader notes the byte
  // that ended each field as it passes it. For the diagnostics, which tell
  // the author where a comma or a quote split a line.
  FieldSeparation Separation() const;
  FieldShape Shape() const;
  // Whether the field last returned is a plain field that a comma ended.
  bool EndedByComma() const;

  // Closes the file; does nothing when none is open.
  void CloseFile();

  bool IsOpen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_FIELD_READER_H_
