#include "diagnostics/quote_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/number_forms.h"
#include "definition/field_reader.h"
#include "definition/number_rule.h"
#include "definition/quote_fields.h"
#include "diagnostics/line_numbers.h"
#include "output/text_output.h"

namespace moldux {

namespace {

// What NBlood keeps of a map's quotes and shows of them.
constexpr double kMessagesNBloodKeeps = 32;
constexpr double kFirstCommandEndingTheGame = 96;
constexpr double kFirstCutCommandOnSheet = 100;
constexpr std::size_t kAuthorLengthShown = 31;
constexpr std::size_t kMessageLengthShown = 63;
constexpr double kFirstMessageCommand = 64;  // trigger command 64 + n - 1 shows message n

class QuoteJudge : public QuoteFieldHandler {
 public:
  QuoteJudge(FieldReader& reader, FileFindings& findings) : reader_(reader), findings_(findings) {}

  // The lengths are those of the texts the run writes, whose line ends
  // become blanks one for one.
  void Author(std::string_view field) override {
    if (field.size() <= kAuthorLengthShown) return;
    Warn("author is " + std::to_string(field.size()) + " characters long, and NBlood shows " +
         std::to_string(kAuthorLengthShown));
  }

  void Message(double number, std::string_view field) override {
    // What the run writes: the INI key from the STR form, the command number
    // text of the reference sheet, the text from the fourth character.
    const std::string key = MessageKey(number);
    const std::string_view text = MessageText(field);
    const std::uint64_t offset = reader_.FieldStart();
    std::vector<std::string> consequences;
    std::string subject = "message " + ShownNumber(number);
    const std::size_t first = field.find_first_not_of(" \t");
    const bool leading_digit =
        first != std::string_view::npos && field[first] >= '0' && field[first] <= '9';
    if (number == 0 && leading_digit) {
      consequences.push_back("goes into the INI as Message0, which no trigger shows");
    } else if (number == 0) {
      subject = Quoted(field);
      consequences.push_back(
          "has no leading number, so it becomes Message0, which no trigger shows; most often "
          "it is the tail of a message that an unquoted comma split (put such a message in "
          "double quotes)");
    } else if (key != ShownNumber(number) || number < 1 || number != std::floor(number)) {
      consequences.push_back("goes into the INI as Message" + key);
    }
    if (number > kMessagesNBloodKeeps) {
      consequences.push_back("is above 32, and NBlood keeps 32 messages per map");
    }
    const double command = kFirstMessageCommand + number - 1;
    if (command >= kFirstCommandEndingTheGame) {
      consequences.push_back("needs trigger command " + ShownNumber(command) +
                             ", and NBlood ends the game on commands 96 and above");
    }
    if (command >= kFirstCutCommandOnSheet) {
      const std::string sheet = WithoutSignBlank(SheetCommand(number));
      consequences.push_back("shows on the reference sheet as command " + sheet +
                             ", but the trigger needs " + ShownNumber(command));
    }
    if (text.size() > kMessageLengthShown) {
      consequences.push_back("is " + std::to_string(text.size()) +
                             " characters long, and NBlood shows " +
                             std::to_string(kMessageLengthShown));
    }
    const auto [earlier, new_key] = keys_.emplace(key, offset);
    const bool repeated = !new_key;
    if (repeated) {
      consequences.push_back("gives Message" + key + " again, as line " + kOtherLine +
                             " does, and the game keeps only one of them");
    }
    if (consequences.empty()) return;
    std::string message = subject;
    for (std::size_t i = 0; i < consequences.size(); ++i) {
      message += (i == 0 ? " " : "; it ") + consequences[i];
    }
    if (repeated) {
      findings_.Add(offset, Severity::kWarning, message, earlier->second);
    } else {
      findings_.Add(offset, Severity::kWarning, message);
    }
  }

  void UnknownMark(std::string_view field, bool becomes_author) override {
    Warn(Quoted(field) +
         " is not a mark of a quote file ([aut], [quo] and [end], of which "
         "only the first five characters count), so " +
         (becomes_author ? "it is taken as the author" : "it is passed over"));
  }

  void BeforeQuotes(std::string_view field) override {
    Warn(Quoted(field) +
         " comes before [quo] and is passed over: only fields after [quo] are "
         "messages");
  }

 private:
  void Warn(const std::string& message) {
    findings_.Add(reader_.FieldStart(), Severity::kWarning, message);
  }

  FieldReader& reader_;
  FileFindings& findings_;
  std::map<std::string, std::uint64_t> keys_;  // INI key to the offset that first gave it
};

}  // namespace

void CheckQuoteFile(FileSystem& files, const std::string& name, FileFindings& findings) {
  FieldReader reader;
  try {
    reader.OpenFile(files, name);
  } catch (const FileError&) {
    return;  // as in a run: a quote file that does not open is no quote file
  }
  QuoteJudge judge(reader, findings);
  try {
    ReadQuoteFields(reader, judge);
  } catch (const EndOfInput&) {
    findings.Add(kEndOfInputOffset, Severity::kWarning,
                 std::string("the file ends without its [end] mark") + kCutNote);
  } catch (const FileError& error) {
    findings.Add(reader.FieldStart(), Severity::kWarning,
                 "the file cannot be read from here on (" + error.detail() +
                     "), so the rest of it is never read");
  } catch (const NumberError& error) {
    findings.Add(reader.FieldStart(), Severity::kWarning,
                 "the message number cannot be read (" + std::string(error.what()) +
                     "), so this field and the rest of the file are never read");
  }
}

}  // namespace moldux
