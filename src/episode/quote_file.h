// A map's optional quote file (map file name + ".QUO"): its author and
// numbered messages go into the map's section of the episode INI, and a table
// that pairs each message with its command number into the reference file.
#ifndef MOLDUX_EPISODE_QUOTE_FILE_H_
#define MOLDUX_EPISODE_QUOTE_FILE_H_

#include <string>

#include "console/text_output.h"
#include "definition/episode_definition.h"
#include "definition/field_reader.h"
#include "definition/text_case.h"
#include "platform/file_system.h"

namespace moldux {

// What the quote-file rules make of the fields of one quote file, in file
// order. The run writes authors and messages; the diagnostics judge all of it.
class QuoteFieldHandler {
 public:
  virtual ~QuoteFieldHandler() = default;
  // The author: the whole field, lower-cased (or as written, see
  // ReadQuoteFields).
  virtual void Author(const std::string& field) = 0;
  // A message: the whole field, lower-cased (or as written), and its leading
  // number.
  virtual void Message(double number, const std::string& field) = 0;
  // A field of four or more characters that starts with "[" and is none of
  // [aut], [quo] and [end]. It is never a message; it is the author when one
  // was awaited (Author follows then).
  virtual void UnknownMark(const std::string& /*field*/, bool /*becomes_author*/) {}
  // A field that would be a message but comes before the first [quo], and
  // is not the author, so it is passed over.
  virtual void BeforeQuotes(const std::string& /*field*/) {}
};

// Applies the quote-file rules to the fields of `reader` and tells `handler`
// what they give, returning at the end mark. Throws EndOfInput when the file
// ends first, FileError when it cannot be read on, and NumberError when a
// message number cannot be read; the fields before stay handled. The fields
// are handed over in lower case, or as written with TextCase::kAsWritten;
// marks and numbers are read the same either way.
void ReadQuoteFields(FieldReader& reader, QuoteFieldHandler& handler,
                     TextCase text_case = TextCase::kLowered);

// Reads the quote file of map `map_number` and writes its lines to `ini` and
// `reference_output`. Returns false, having written nothing, when the file
// cannot be opened; true otherwise. A quote file that ends before its [end]
// mark, fails to read, or holds a message number that cannot be read ends
// there silently: what was written stays. A failed write of `ini` or
// `reference_output` is thrown (FileError, kWrite). The author and the
// message texts are written in lower case, or as written with
// TextCase::kAsWritten; marks and message numbers are read the same either
// way.
bool ProcessQuoteFile(int map_number, const MapEntry& map, TextOutput& ini,
                      TextOutput& reference_output, FileSystem& files,
                      TextCase text_case = TextCase::kLowered);

}  // namespace moldux

#endif  // MOLDUX_EPISODE_QUOTE_FILE_H_
