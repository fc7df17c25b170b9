// Reads a text file as a stream of comma-separated fields. A field ends at a
// comma or a line end (CR, LF or CR LF); a field that starts with a double
// quote runs to the next double quote, commas and line ends included. Leading
// blanks are skipped, plain fields are trimmed, NUL bytes vanish, and a byte
// 26 (Ctrl-Z) ends the input. The definition file and the quote files are
// read only through this.
#ifndef MOLDUX_DEFINITION_FIELD_READER_H_
#define MOLDUX_DEFINITION_FIELD_READER_H_

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/file_system.h"

namespace moldux {

// The input ended before a field began. Once thrown, every further ReadField
// on the same reader throws it again.
class EndOfInput : public std::runtime_error {
 public:
  EndOfInput() : std::runtime_error("end of input") {}
};

// The longest field the reader accepts; a longer one is reported as a read
// failure of the file.
inline constexpr std::size_t kMaxFieldLength = std::size_t{64} << 20;

class FieldReader {
 public:
  FieldReader();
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

  // Closes the file; does nothing when none is open.
  void CloseFile();

  bool IsOpen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_FIELD_READER_H_
