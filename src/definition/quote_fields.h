// The quote-file rules: what each field of a map's quote file is (the
// author, a numbered message, a field like a mark, text before [quo]), read
// the same way by the run, which writes them, and by the check, which judges
// them; and the INI key and the trigger command that a message number gives.
#ifndef MOLDUX_DEFINITION_QUOTE_FIELDS_H_
#define MOLDUX_DEFINITION_QUOTE_FIELDS_H_

#include <string>
#include <string_view>

#include "definition/field_reader.h"
#include "definition/text_case.h"

namespace moldux {

// What the quote-file rules make of the fields of one quote file, in file
// order. The run writes authors and messages; the diagnostics judge all of it.
// A field handed over stays valid only during the call: a field may be as
// long as the field limit, so none is copied on the way.
class QuoteFieldHandler {
 public:
  virtual ~QuoteFieldHandler() = default;
  // The author: the whole field, lower-cased (or as written, see
  // ReadQuoteFields).
  virtual void Author(std::string_view field) = 0;
  // A message: the whole field, lower-cased (or as written), and its leading
  // number.
  virtual void Message(double number, std::string_view field) = 0;
  // A field of four or more characters that starts with "[" and is none of
  // [aut], [quo] and [end]. It is never a message; it is the author when one
  // was awaited (Author follows then).
  virtual void UnknownMark(std::string_view /*field*/, bool /*becomes_author*/) {}
  // A field that would be a message but comes before the first [quo], and
  // is not the author, so it is passed over.
  virtual void BeforeQuotes(std::string_view /*field*/) {}

  // The marks, each with its whole field: [end] (the last field read),
  // [quo], [aut] that makes the next field the author, and [aut] passed over
  // because the author is already taken since the last [quo]. An [aut] that
  // directly follows an awaiting [aut] is not a mark here: it is the author.
  enum class Mark { kEnd, kQuote, kAuthor, kAuthorIgnored };
  virtual void MarkRead(Mark /*mark*/, std::string_view /*field*/) {}
  // A field passed over as a comment (first character ";" or ":"), or for
  // having fewer than four characters, the empty field included.
  virtual void Skipped(std::string_view /*field*/, bool /*comment*/) {}

  // Whether the handler wants to hear of capitals in what the run writes
  // (authors, message texts); asked once per file.
  virtual bool WantsCapitals() const { return false; }
  // The first author or message text written with a capital letter (A to Z)
  // in the file as written, when WantsCapitals.
  virtual void CapitalsSeen() {}
};

// Applies the quote-file rules to the fields of `reader` and tells `handler`
// what they give, returning at the end mark. Throws EndOfInput when the file
// ends first, FileError when it cannot be read on, and NumberError when a
// message number cannot be read; the fields before stay handled. The fields
// are handed over in lower case, or as written with TextCase::kAsWritten;
// marks and numbers are read the same either way.
void ReadQuoteFields(FieldReader& reader, QuoteFieldHandler& handler,
                     TextCase text_case = TextCase::kLowered);

// The digits that follow "Message" in the INI key of message `number`: the
// two characters after the sign position of its STR form, so 100 gives "10".
std::string MessageKey(double number);

// The command number text of message `number` on the reference sheet: the
// first three characters of the STR form of its trigger command (64 + n - 1),
// sign position included, so command 100 shows as " 10".
std::string SheetCommand(double number);

// The text of a message field: from its fourth character on. It is written
// with its line ends as blanks (TextOutput::WriteOnOneLine).
std::string_view MessageText(std::string_view field);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_QUOTE_FIELDS_H_
