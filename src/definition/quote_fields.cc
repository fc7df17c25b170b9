#include "definition/quote_fields.h"

#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "definition/number_rule.h"

namespace moldux {

namespace {

enum class AuthorState { kNone, kAwaiting, kWritten };

}  // namespace

// Marks and numbers are read from the lower-case copy of the field; what the
// handler is given is that copy, or with TextCase::kAsWritten the field as
// the reader holds it. So at most two copies of a field are alive: the
// reader's and the lower-case one.
void ReadQuoteFields(FieldReader& reader, QuoteFieldHandler& handler, TextCase text_case) {
  using Mark = QuoteFieldHandler::Mark;
  const bool as_written = text_case == TextCase::kAsWritten;
  bool capitals_wanted = handler.WantsCapitals();
  bool quoting = false;
  AuthorState author = AuthorState::kNone;
  // Tells the handler once of a capital in a text the run writes.
  auto note_capitals = [&](std::string_view text) {
    if (capitals_wanted && HasUpperAscii(text)) {
      handler.CapitalsSeen();
      capitals_wanted = false;
    }
  };
  for (;;) {
    const std::string_view raw = reader.NextField();
    const std::string field = ToLowerAscii(raw);
    if (field.size() < 4 || field[0] == ';' || field[0] == ':') {
      handler.Skipped(field, !field.empty() && (field[0] == ';' || field[0] == ':'));
      continue;
    }
    const std::string_view shown = as_written ? raw : std::string_view(field);
    if (field.starts_with("[end]")) {
      handler.MarkRead(Mark::kEnd, shown);
      return;
    }
    const bool quote_tag = field.starts_with("[quo]");
    const bool author_tag = field.starts_with("[aut]");
    if (quote_tag) {
      quoting = true;
      author = AuthorState::kNone;
      handler.MarkRead(Mark::kQuote, shown);
    }
    if (author_tag && author == AuthorState::kNone) {
      author = AuthorState::kAwaiting;
      handler.MarkRead(Mark::kAuthor, shown);
      continue;
    }
    if (author_tag && author == AuthorState::kWritten)
      handler.MarkRead(Mark::kAuthorIgnored, shown);
    const bool becomes_author = author == AuthorState::kAwaiting;
    if (field[0] == '[' && !quote_tag && !author_tag) handler.UnknownMark(shown, becomes_author);
    if (becomes_author) {
      note_capitals(raw);
      handler.Author(shown);
      author = AuthorState::kWritten;
    }
    if (field[0] == '[') continue;
    if (quoting) {
      const double number = ReadNumber(field);
      note_capitals(MessageText(raw));  // the field has four characters at least
      handler.Message(number, shown);
    } else if (!becomes_author) {
      handler.BeforeQuotes(shown);
    }
  }
}

std::string MessageKey(double number) { return StrForm(number, NumberKind::kDouble).substr(1, 2); }

std::string SheetCommand(double number) {
  return StrForm(number + 63, NumberKind::kDouble).substr(0, 3);
}

std::string_view MessageText(std::string_view field) { return field.substr(3); }

}  // namespace moldux
