#include "episode/quote_file.h"

#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "definition/field_reader.h"
#include "definition/number_rule.h"

namespace moldux {

namespace {

const char* const kBlockRule = "--------------------------------";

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
void WriteMessage(double number, std::string_view shown, TextOutput& ini, TextOutput& reference) {
  const std::string_view text = MessageText(shown);
  ini.WriteText("Message" + MessageKey(number) + " = ");
  ini.WriteOnOneLine(text);
  ini.EndLine();
  reference.WriteText("  CMD:" + SheetCommand(number) + ":");
  reference.PrintNumber(number - 1, NumberKind::kDouble);
  reference.ColumnTab(15);
  reference.WriteText("= ");
  reference.WriteOnOneLine(text);
  reference.EndLine();
}

// The run's handler: authors and messages into the INI and reference file.
class QuoteWriter : public QuoteFieldHandler {
 public:
  QuoteWriter(TextOutput& ini, TextOutput& reference) : ini_(ini), reference_(reference) {}

  void Author(std::string_view shown) override {
    ini_.WriteText("Author = ");
    ini_.WriteOnOneLine(shown);
    ini_.EndLine();
    ini_.EndLine();
  }

  void Message(double number, std::string_view shown) override {
    WriteMessage(number, shown, ini_, reference_);
  }

 private:
  TextOutput& ini_;
  TextOutput& reference_;
};

}  // namespace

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
