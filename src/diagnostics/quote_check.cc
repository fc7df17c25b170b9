#include "diagnostics/quote_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_forms.h"
#include "definition/field_reader.h"
#include "definition/number_rule.h"
#include "definition/quote_fields.h"
#include "diagnostics/field_notes.h"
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
constexpr std::size_t kMarkLength = 5;
// A message's text starts at this character (from 0), whatever its number.
constexpr std::size_t kTextStart = 3;

const std::string_view kQuoteMarks[] = {"[aut]", "[quo]", "[end]"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The number of digits a message field starts with, when it is written as a
// plain number of one or two digits (not the start of a decimal or
// exponent form); 0 otherwise.
std::size_t PlainNumberDigits(std::string_view field) {
  std::size_t digits = 0;
  while (digits < field.size() && IsDigit(field[digits])) ++digits;
  if (digits == 0 || digits > 2) return 0;
  if (digits < field.size() && std::string_view(".eEdD&%").find(field[digits]) != field.npos) {
    return 0;
  }
  return digits;
}

// How many characters of a message field its number takes as written: the
// blanks and line ends before it (a quoted field keeps them), a sign, digits
// with a decimal point and an exponent, or an &H or &O form, and a type mark.
std::size_t NumberSpan(std::string_view field) {
  std::size_t at = 0;
  auto skip = [&](std::string_view set) {
    while (at < field.size() && set.find(field[at]) != set.npos) ++at;
  };
  skip(" \t\r\n");
  if (at < field.size() && field[at] == '&') {
    ++at;
    if (at < field.size() && std::string_view("hHoO").find(field[at]) != std::string_view::npos) {
      ++at;
    }
    skip("+-");
    skip("0123456789abcdefABCDEF");
  } else {
    if (at < field.size() && (field[at] == '+' || field[at] == '-')) ++at;
    skip("0123456789");
    if (at < field.size() && field[at] == '.') ++at;
    skip("0123456789");
    if (at < field.size() && std::string_view("eEdD").find(field[at]) != std::string_view::npos) {
      std::size_t exponent = at + 1;
      if (exponent < field.size() && (field[exponent] == '+' || field[exponent] == '-')) ++exponent;
      if (exponent < field.size() && IsDigit(field[exponent])) {
        at = exponent;
        skip("0123456789");
      }
    }
  }
  if (at < field.size() && std::string_view("%&!#").find(field[at]) != std::string_view::npos) ++at;
  return at;
}

// Whether a piece cut from the front of a message text held more than the
// blanks and marks that number a message ("1) ", "2: "): a letter, a digit,
// a quote mark or a character above 127.
bool HoldsWords(std::string_view cut) {
  for (char c : cut) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte >= 128 || c == '"' ||
        c == '\'' || c == '`') {
      return true;
    }
  }
  return false;
}

// The INI line a message gives, for quoting.
std::string IniLine(const std::string& key, std::string_view field) {
  // No more of the text than a finding quotes is copied.
  return Quoted("Message" + key + " = " + OnOneLine(MessageText(field).substr(0, kQuotedLength)));
}

class QuoteJudge : public QuoteFieldHandler {
 public:
  QuoteJudge(FieldReader& reader, FileFindings& findings) : reader_(reader), findings_(findings) {}

  bool capitals() const { return capitals_; }
  std::optional<std::uint64_t> unclosed_quote() const { return unclosed_; }

  bool WantsCapitals() const override { return true; }
  void CapitalsSeen() override { capitals_ = true; }

  void Skipped(std::string_view field, bool comment) override {
    const bool tail = Observe(field);
    if (comment) {
      comment_line_ = true;
      return;
    }
    // A comment's own text after a comma is passed over as the comment is,
    // and a byte-order mark alone as an empty field.
    if (tail || !HasText(field)) return;
    if (StartsWithByteOrderMark(field) &&
        WhatFollowsByteOrderMark(field) == AfterByteOrderMark::kNothing) {
      return;
    }
    if (awaiting_author_) {
      FlushShortAuthor(std::nullopt);
      short_author_ = Pending{reader_.FieldStart(), Quoted(field)};
      return;
    }
    if (!quoting_) {
      WarnBeforeQuotes(field);
      return;
    }
    std::string message = Quoted(field) + " is under 4 characters, so it is dropped";
    const std::string split = SplitAdvice();
    message += split.empty() ? " (a message is a two-digit number, a blank and its text)" : split;
    Warn(message);
  }

  void MarkRead(Mark mark, std::string_view field) override {
    const bool tail = Observe(field);
    std::string message;
    const std::string tag(field.substr(0, kMarkLength));
    if (tail) {
      message = std::string(kCommentComma) + ", so \"" + tag + "\" after it is read as a mark";
      if (mark == Mark::kEnd) message += " and ends the file here: nothing after it is read";
      message += kNoCommas;
    }
    if (mark != Mark::kEnd) {
      const std::string_view after = TextAfterMark(field, kMarkLength);
      if (!after.empty()) {
        JoinClause(message, "the text after " + tag + " in its field, " + Quoted(after) +
                                ", is dropped: only the first five characters of a mark count "
                                "(put it on the next line)");
      }
    }
    switch (mark) {
      case Mark::kEnd:
        FlushShortAuthor(std::nullopt);
        break;
      case Mark::kQuote:
        FlushShortAuthor(std::nullopt);
        quoting_ = true;
        awaiting_author_ = false;
        author_taken_ = false;
        break;
      case Mark::kAuthor:
        awaiting_author_ = true;
        break;
      case Mark::kAuthorIgnored:
        JoinClause(message,
                   std::string("this [aut] is passed over: the author is taken already, on line ") +
                       kOtherLine + ", and there is one author before each [quo]");
        break;
    }
    if (message.empty()) return;
    if (mark == Mark::kAuthorIgnored) {
      findings_.Add(reader_.FieldStart(), Severity::kWarning, message, author_offset_);
    } else {
      Warn(message);
    }
  }

  void UnknownMark(std::string_view field, bool becomes_author) override {
    const bool tail = Observe(field);
    unknown_mark_ = reader_.FieldStart();
    if (tail && !becomes_author) return;  // the comment's own text
    Warn(Quoted(field) +
         " is not a mark of a quote file ([aut], [quo] and [end], of which "
         "only the first five characters count), so " +
         (becomes_author ? "it is taken as the author" : "it is passed over"));
  }

  void Author(std::string_view field) override {
    const bool tail = Observe(field);
    const std::uint64_t offset = reader_.FieldStart();
    awaiting_author_ = false;
    author_taken_ = true;
    author_offset_ = offset;
    FlushShortAuthor(offset, OnOneLine(field.substr(0, kQuotedLength + 1)));
    std::vector<std::string> clauses;
    if (unknown_mark_ != offset) {
      if (tail) {
        clauses.push_back(Quoted(field) + " is taken as the author: " + kCommentCommaClause);
      } else if (field.starts_with("[aut]")) {
        clauses.push_back("this [aut] directly follows [aut], so it is taken as the author: " +
                          Quoted("Author = " + OnOneLine(field.substr(0, kQuotedLength))));
      }
    }
    if (reader_.Shape() == FieldShape::kCutAfterQuote) {
      clauses.push_back(std::string("the author is cut: ") + kCutAfterQuoteClause);
    }
    // The lengths are those of the texts the run writes, whose line ends
    // become blanks one for one.
    if (field.size() > kAuthorLengthShown) {
      clauses.push_back("author is " + std::to_string(field.size()) +
                        " characters long, and NBlood shows " + std::to_string(kAuthorLengthShown));
    }
    WarnJoined(clauses);
  }

  void Message(double number, std::string_view field) override {
    const bool tail = Observe(field);
    // What the run writes: the INI key from the STR form, the command number
    // text of the reference sheet, the text from the fourth character.
    const std::string key = MessageKey(number);
    const std::string_view text = MessageText(field);
    const std::uint64_t offset = reader_.FieldStart();
    const bool author_too = offset == author_offset_ && author_taken_;
    std::vector<std::string> consequences;
    std::string subject = "message " + ShownNumber(number);
    const std::size_t first = field.find_first_not_of(" \t");
    const bool leading_digit = first != std::string::npos && IsDigit(field[first]);
    if (author_too) {
      subject = Quoted(field);
      consequences.push_back("is the author, which after [quo] is also read as a message: " +
                             IniLine(key, field) + (number == 0 ? ", which no trigger shows" : "") +
                             " (put [aut] and its author before [quo])");
    } else if (number == 0 && leading_digit) {
      consequences.push_back("goes into the INI as Message0, which no trigger shows");
    } else if (number == 0) {
      subject = Quoted(field);
      consequences.push_back(NoNumberConsequence(field, tail));
    } else if (key != ShownNumber(number) || number < 1 || number != std::floor(number)) {
      consequences.push_back("goes into the INI as Message" + key);
    }
    const std::size_t digits = PlainNumberDigits(field);
    if (!author_too && (number != 0 || leading_digit)) {
      JudgeNumberAndText(number, field, digits, consequences);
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
    if (reader_.Shape() == FieldShape::kCutAfterQuote) {
      consequences.push_back(std::string("is cut: ") + kCutAfterQuoteClause);
    }
    if (tail && number != 0) {
      consequences.push_back(std::string("is read from a comment: ") + kCommentCommaClause);
    }
    const auto [earlier, new_key] = keys_.emplace(key, offset);
    const bool repeated = !new_key;
    if (repeated) {
      consequences.push_back("gives Message" + key + " again, as line " + kOtherLine +
                             " does, and the game keeps only one of them");
    }
    // Whether this message is cut by a comma after a double quote that
    // stands after its number: the split advice of the next field.
    const std::size_t after_number = field.find_first_not_of(" \t", digits);
    quote_after_number_ = reader_.EndedByComma() && digits != 0 && after_number != field.npos &&
                          field[after_number] == '"';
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

  void BeforeQuotes(std::string_view field) override {
    const bool tail = Observe(field);
    if (tail) return;  // the comment's own text, passed over as the comment is
    if (StartsWithByteOrderMark(field)) {
      // Before a comment or an empty line the mark changes nothing.
      const AfterByteOrderMark after = WhatFollowsByteOrderMark(field);
      if (after == AfterByteOrderMark::kComment) comment_line_ = true;
      if (after == AfterByteOrderMark::kText) {
        Warn(ByteOrderMarkWarning(field));
      }
      return;
    }
    WarnBeforeQuotes(field);
  }

  // After the last field: a short author still awaiting its successor.
  void Finish() { FlushShortAuthor(std::nullopt); }

 private:
  struct Pending {
    std::uint64_t offset;
    std::string quoted;
  };

  // Notes how the field now read came about; returns whether it is the text
  // of a comment after a comma. Every handler call starts here.
  bool Observe(std::string_view field) {
    // The author after [quo] is a message too: its field is seen twice.
    if (observed_ == reader_.FieldStart()) return observed_tail_;
    observed_ = reader_.FieldStart();
    const FieldSeparation separation = reader_.Separation();
    separation_ = separation;
    if (separation == FieldSeparation::kLineStart) comment_line_ = false;
    const FieldShape shape = reader_.Shape();
    unclosed_.reset();
    if (shape == FieldShape::kUnclosed) unclosed_ = reader_.FieldStart();
    if (shape == FieldShape::kQuoted) {
      const std::string tag = TagTakenIn(field, kQuoteMarks);
      if (!tag.empty()) Warn("the quoted field that starts here: " + TakenInClause(tag));
    }
    const bool tail = comment_line_;
    // The advice for a field that a comma split off the message before it
    // holds only for the field right after that message.
    split_after_quoted_number_ = separation == FieldSeparation::kAfterComma && quote_after_number_;
    quote_after_number_ = false;
    split_after_open_quote_ = separation == FieldSeparation::kAfterComma && open_quote_;
    open_quote_ = reader_.EndedByComma() && shape == FieldShape::kOpenAfterTab;
    observed_tail_ = tail;
    return tail;
  }

  bool StartsWithByteOrderMark(std::string_view field) const {
    return reader_.FieldStart() == 0 && field.starts_with(kByteOrderMark);
  }

  // How a field split off by a comma or a closing quote came about; empty
  // for a field that starts its line.
  std::string SplitAdvice() const {
    if (split_after_open_quote_) return std::string("; a comma on its line, ") + kOpenQuoteClause;
    if (split_after_quoted_number_) {
      return "; it is the rest of the message before it on its line, which the comma ended, "
             "since a double quote after the number does not make a quoted field (put the "
             "double quote before the number: \"04 Text, more text\")";
    }
    if (separation_ == FieldSeparation::kAfterComma) {
      return "; a comma on its line ended the field before it (put a text that holds a comma "
             "in double quotes)";
    }
    if (separation_ == FieldSeparation::kAfterQuote) {
      return std::string("; ") + kAfterQuoteClause;
    }
    return "";
  }

  void WarnBeforeQuotes(std::string_view field) {
    Warn(Quoted(field) +
         " comes before [quo] and is passed over: only fields after [quo] are messages" +
         SplitAdvice());
  }

  std::string NoNumberConsequence(std::string_view field, bool tail) const {
    const std::string written = IniLine("0", field) + ", which no trigger shows";
    if (tail) {
      return std::string("is read as a message: ") + kCommentCommaClause + "; it gives " + written;
    }
    if (split_after_quoted_number_ || split_after_open_quote_) {
      return "has no leading number, so it gives " + written + SplitAdvice();
    }
    switch (separation_) {
      case FieldSeparation::kAfterComma:
        return "has no leading number, so it becomes Message0, which no trigger shows; most "
               "often it is the tail of a message that an unquoted comma split (put such a "
               "message in double quotes)";
      case FieldSeparation::kAfterQuote:
        return "has no leading number, so it gives " + written + "; " + kAfterQuoteClause +
               " (a quoted message cannot hold a double quote)";
      case FieldSeparation::kLineStart:
        break;
    }
    return "has no leading number, so it gives " + written +
           " (start each message with its two-digit number and a blank)";
  }

  // The number as written against the fourth character, where the text
  // starts: a number that runs past it, or one that with its blank ends
  // before it; for one or two plain digits also what follows them.
  // `digits` is PlainNumberDigits of `field`.
  void JudgeNumberAndText(double number, std::string_view field, std::size_t digits,
                          std::vector<std::string>& consequences) const {
    // A sign, a decimal point, an exponent or a type mark is written too.
    const std::size_t span = digits != 0 ? digits : NumberSpan(field);
    if (span > kTextStart) {
      if (HoldsWords(field.substr(kTextStart, span - kTextStart))) {
        consequences.push_back(
            "has the end of its number in its text: the text starts at the "
            "fourth character, so the INI gets " +
            IniLine(MessageKey(number), field));
      }
      return;
    }
    const std::size_t meant = span + (span < field.size() && IsBlank(field[span]) ? 1 : 0);
    if (meant < kTextStart && field.size() > meant) {
      const std::string_view cut = std::string_view(field).substr(meant, kTextStart - meant);
      if (HoldsWords(cut)) {
        consequences.push_back(
            "has its text cut at the front: the text starts at the fourth character, so " +
            Quoted(cut) + " is lost and the INI gets " + IniLine(MessageKey(number), field) +
            (digits == 1 ? " (write the number with two digits and one blank: \"0" +
                               std::string(field.substr(0, 1)) + " \")"
                         : " (put one blank between the number and the text)"));
      }
    }
    if (digits == 0) return;
    // The whole text in double quotes after the number: meant as a quoted
    // field, but only a field that starts with its quote is one.
    const std::string_view text = std::string_view(field).substr(std::min(meant, field.size()));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      consequences.push_back("keeps its double quotes: the INI gets " +
                             IniLine(MessageKey(number), field) +
                             ", since a double quote after the number does not make a quoted "
                             "field (put the double quote before the number)");
    }
    if (number != ReadNumber(std::string_view(field).substr(0, digits))) {
      consequences.push_back("is read as " + ShownNumber(number) + ", not " +
                             ShownNumber(ReadNumber(std::string_view(field).substr(0, digits))) +
                             ": the digits at the start of its text join the number (start the "
                             "text with another character)");
    }
  }

  // The author under 4 characters passed over: said once the author it
  // gave way to is known (`taken`), or that none came.
  void FlushShortAuthor(std::optional<std::uint64_t> taken, const std::string& author = "") {
    if (!short_author_) return;
    std::string message =
        short_author_->quoted + " is under 4 characters, so it is passed over as the author";
    if (taken) {
      message +=
          ", and " + Quoted(author) + " on line " + kOtherLine + " is taken as the author instead";
      findings_.Add(short_author_->offset, Severity::kWarning, message, *taken);
    } else {
      message += ", and the map gets no author";
      findings_.Add(short_author_->offset, Severity::kWarning, message);
    }
    short_author_.reset();
  }

  void Warn(const std::string& message) {
    findings_.Add(reader_.FieldStart(), Severity::kWarning, message);
  }

  void WarnJoined(const std::vector<std::string>& clauses) {
    if (clauses.empty()) return;
    std::string message;
    for (const std::string& clause : clauses) JoinClause(message, clause);
    Warn(message);
  }

  FieldReader& reader_;
  FileFindings& findings_;
  std::map<std::string, std::uint64_t> keys_;  // INI key to the offset that first gave it
  FieldSeparation separation_ = FieldSeparation::kLineStart;
  bool comment_line_ = false;
  bool quoting_ = false;
  bool awaiting_author_ = false;
  bool author_taken_ = false;
  std::uint64_t author_offset_ = 0;
  std::optional<std::uint64_t> unknown_mark_;
  std::optional<Pending> short_author_;
  bool quote_after_number_ = false;
  bool split_after_quoted_number_ = false;
  bool open_quote_ = false;  // the field last observed: a TAB-led quote that a comma ended
  bool split_after_open_quote_ = false;
  bool capitals_ = false;
  std::optional<std::uint64_t> unclosed_;
  std::optional<std::uint64_t> observed_;  // the field Observe saw last
  bool observed_tail_ = false;
};

}  // namespace

QuoteCheckResult CheckQuoteFile(FileSystem& files, const std::string& name,
                                FileFindings& findings) {
  FieldReader reader;
  try {
    reader.OpenFile(files, name);
  } catch (const FileError&) {
    return {};  // as in a run: a quote file that does not open is no quote file
  }
  QuoteJudge judge(reader, findings);
  try {
    ReadQuoteFields(reader, judge);
  } catch (const EndOfInput&) {
    if (judge.unclosed_quote()) {
      findings.Add(*judge.unclosed_quote(), Severity::kWarning,
                   std::string("the file ends without its [end] mark: the double quote that "
                               "starts this field has no closing one, so the field takes in the "
                               "rest of the file") +
                       kCutNote);
    } else {
      findings.Add(kEndOfInputOffset, Severity::kWarning,
                   std::string("the file ends without its [end] mark") + kCutNote);
    }
  } catch (const FileError& error) {
    findings.Add(reader.FieldStart(), Severity::kWarning,
                 "the file cannot be read from here on (" + error.detail() +
                     "), so the rest of it is never read");
  } catch (const NumberError& error) {
    findings.Add(reader.FieldStart(), Severity::kWarning,
                 "the message number cannot be read (" + std::string(error.what()) +
                     "), so this field and the rest of the file are never read");
  }
  judge.Finish();
  return {judge.capitals()};
}

}  // namespace moldux
