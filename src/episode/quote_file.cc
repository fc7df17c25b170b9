#include "episode/quote_file.h"

#include <string>
#include <string_view>

#include "console/number_forms.h"
#include "definition/field_reader.h"
#include "definition/number_rule.h"

namespace moldux {

namespace {

const char* const kBlockRule = "--------------------------------";

enum class AuthorState { kNone, kAwaiting, kWritten };

bool StartsWith(std::string_view field, std::string_view mark) {
  return field.substr(0, mark.size()) == mark;
}

void WriteBlockHeader(int map_number, const std::string& map_file_name, TextOutput& reference) {
  reference.EndLine();
  reference.WriteLine(kBlockRule);
  reference.WriteText(" MAP");
  reference.PrintNumber(map_number, NumberKind::kSingle);
  reference.WriteLine("\"" + map_file_name + "\"");
  reference.WriteLine(kBlockRule);
}

// A message field: the text from the fourth character on goes to the INI and
// the reference file with the texts derived from its number.
void WriteMessage(double number, const std::string& shown, TextOutput& ini, TextOutput& reference) {
  const std::string text = OnOneLine(shown.substr(3));
  ini.WriteText("Message" + StrForm(number, NumberKind::kDouble).substr(1, 2) + " = ");
  ini.WriteLine(text);
  reference.WriteText("  CMD:" + StrForm(number + 63, NumberKind::kDouble).substr(0, 3) + ":");
  reference.PrintNumber(number - 1, NumberKind::kDouble);
  reference.ColumnTab(15);
  reference.WriteText("= ");
  reference.WriteLine(text);
}

// The run's handler: authors and messages into the INI and reference file.
class QuoteWriter : public QuoteFieldHandler {
 public:
  QuoteWriter(TextOutput& ini, TextOutput& reference) : ini_(ini), reference_(reference) {}

  void Author(const std::string& shown) override {
    ini_.WriteLine("Author = " + OnOneLine(shown));
    ini_.EndLine();
  }

  void Message(double number, const std::string& shown) override {
    WriteMessage(number, shown, ini_, reference_);
  }

 private:
  TextOutput& ini_;
  TextOutput& reference_;
};

}  // namespace

// Marks and numbers are read from the lower-case field; what the handler is
// given comes from `shown`: the same field, or with TextCase::kAsWritten a
// copy as written, made only then and only for fields that are not skipped.
void ReadQuoteFields(FieldReader& reader, QuoteFieldHandler& handler, TextCase text_case) {
  const bool as_written = text_case == TextCase::kAsWritten;
  bool quoting = false;
  AuthorState author = AuthorState::kNone;
  std::string written;
  for (;;) {
    const std::string_view raw = reader.NextField();
    const std::string field = ToLowerAscii(raw);
    if (field.size() < 4 || field[0] == ';' || field[0] == ':') continue;
    if (as_written) written.assign(raw);
    const std::string& shown = as_written ? written : field;
    if (StartsWith(field, "[end]")) return;
    const bool quote_tag = StartsWith(field, "[quo]");
    const bool author_tag = StartsWith(field, "[aut]");
    if (quote_tag) {
      quoting = true;
      author = AuthorState::kNone;
    }
    if (author_tag && author == AuthorState::kNone) {
      author = AuthorState::kAwaiting;
      continue;
    }
    const bool becomes_author = author == AuthorState::kAwaiting;
    if (field[0] == '[' && !quote_tag && !author_tag) handler.UnknownMark(shown, becomes_author);
    if (becomes_author) {
      handler.Author(shown);
      author = AuthorState::kWritten;
    }
    if (field[0] == '[') continue;
    if (quoting) {
      handler.Message(ReadNumber(field), shown);
    } else if (!becomes_author) {
      handler.BeforeQuotes(shown);
    }
  }
}

bool ProcessQuoteFile(int map_number, const MapEntry& map, TextOutput& ini,
                      TextOutput& reference_output, FileSystem& files, TextCase text_case) {
  FieldReader reader;
  try {
    reader.OpenFile(files, map.map_file_name + ".QUO");
  } catch (const FileError&) {
    return false;  // no quote file: the map simply has no quotes
  }
  WriteBlockHeader(map_number, map.map_file_name, reference_output);
  QuoteWriter writer(ini, reference_output);
  try {
    ReadQuoteFields(reader, writer, text_case);
  } catch (const EndOfInput&) {
    // Ended before its [end] mark: what was read stays.
  } catch (const FileError& error) {
    // Unreadable from here on: what was read stays. A generated file that
    // cannot be written ends the run.
    if (error.operation() != FileError::Operation::kRead) throw;
  } catch (const NumberError&) {
    // A message number beyond reading ends the file like its end would.
  }
  reader.CloseFile();
  return true;
}

}  // namespace moldux
