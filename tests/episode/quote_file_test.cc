/*
 * Feeds small quote files to ProcessQuoteFile and checks both texts it writes: the Author and
 * Message lines for the INI, and the block of CMD lines for the reference file. Process sets up
 * the file, the map and the two outputs, and returns everything a test compares. The cases show a
 * field reader at work that splits at commas and line ends, with tags deciding whether a field is
 * an author, a message or nothing.
 */
#include "episode/quote_file.h"

#include <gtest/gtest.h>

#include "base/number_forms.h"
#include "output/file_text_output.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

struct QuoteResult {
  bool processed;
  std::string ini;
  std::string reference;
};

// Stores the text under the name that belongs to the map it passes, so the quote file is found
// even when its content is empty. A test for a file that is not found has to make its own set-up.
QuoteResult Process(const std::string& quote_file, int map_number = 1,
                    TextCase text_case = TextCase::kLowered) {
  MemoryFileSystem files;
  files.Add("E1M1.QUO", quote_file);
  FileTextOutput ini(files, "I");
  FileTextOutput reference(files, "R");
  MapEntry map;
  map.map_file_name = "E1M1";
  bool processed = ProcessQuoteFile(map_number, map, ini, reference, files, text_case);
  return {processed, ini.Text(), reference.Text()};
}

// Marks and numbers read the same in any case; only the texts keep theirs.
TEST(QuoteFileTest, TextsKeepTheirCaseWhenAskedAndNumbersReadAlike) {
  // Both &H0A and 1E1 read as 10. The text starts at the fourth character whatever the number
  // looks like, so the first message keeps the A of its number and the second keeps a blank.
  const std::string file =
      "[AUT]\r\nJane MAPPER\r\n[Quo]\r\n&H0A Hex Ten\r\n1E1 Ten Again\r\n"
      "\"02 Two, QUOTED\"\r\n[eNd]\r\n03 After The End\r\n";
  const QuoteResult lowered = Process(file);
  const QuoteResult kept = Process(file, 1, TextCase::kAsWritten);
  EXPECT_EQ(kept.ini,
            "Author = Jane MAPPER\r\n\r\nMessage10 = A Hex Ten\r\nMessage10 =  Ten Again\r\n"
            "Message2 = Two, QUOTED\r\n");
  EXPECT_EQ(ToLowerAscii(kept.ini), ToLowerAscii(lowered.ini));
  EXPECT_EQ(ToLowerAscii(kept.reference), ToLowerAscii(lowered.reference));
  EXPECT_NE(kept.reference.find("= Two, QUOTED\r\n"), std::string::npos);
  EXPECT_TRUE(lowered.ini.starts_with("Author = jane mapper\r\n\r\nMessage10 = a hex ten\r\n"));
}

// Comes before the messages of map 1 and is written even when the quote file has none.
const std::string kHeader =
    "\r\n--------------------------------\r\n MAP 1 \"E1M1\"\r\n"
    "--------------------------------\r\n";

// In these cases the first CMD number is the message number plus 63 and the second is the message
// number minus 1. The INI number and the first CMD number are cut to two digits: 37 gives 100,
// shown as 10. Blanks between digits are skipped, so "05 50 lives" reads as 550 and becomes
// Message55, 61 and 549. A second number of three digits moves the text to a line of its own.
TEST(QuoteFileTest, MessageNumbersGiveMessageAndCommandTexts) {
  struct Case {
    const char* field;
    const char* ini_line;
    const char* cmd_line;
  } cases[] = {
      {"1 hello", "Message1 = ello", "  CMD: 64: 0  = ello"},
      {"12 some words", "Message12 = some words", "  CMD: 75: 11 = some words"},
      {"100 hello", "Message10 =  hello", "  CMD: 16: 99 =  hello"},
      {"05 50 lives", "Message55 = 50 lives", "  CMD: 61: 549 \r\n              = 50 lives"},
      {"37 x y", "Message37 = x y", "  CMD: 10: 36 = x y"},
      {"hello world", "Message0 = lo world", "  CMD: 63:-1  = lo world"},
      {"10 5 lives", "Message10 = 5 lives", "  CMD: 16: 104 \r\n              = 5 lives"},
      {"-5 neg", "Message5 = neg", "  CMD: 58:-6  = neg"},
  };
  for (const Case& c : cases) {
    QuoteResult result = Process(std::string("[quo]\r\n") + c.field + "\r\n[end]\r\n");
    EXPECT_EQ(result.ini, std::string(c.ini_line) + "\r\n") << c.field;
    EXPECT_EQ(result.reference, kHeader + c.cmd_line + "\r\n") << c.field;
  }
}

// Fields under four characters are passed over: bob is too short to be an author, while ANNA is
// long enough. An Author line brings a blank line with it, which is why that blank line is absent
// where no author was found.
TEST(QuoteFileTest, AuthorTagOrders) {
  struct Case {
    const char* file;
    const char* ini;
  } cases[] = {
      // A short author is passed over; the next long field is taken.
      {"[aut]\r\nbob\r\nalice\r\n[end]", "Author = alice\r\n\r\n"},
      // A second author tag right after the first becomes the author.
      {"[aut]\r\n[aut]\r\n[end]", "Author = [aut]\r\n\r\n"},
      // A quote tag cancels the awaited author.
      {"[aut]\r\n[quo]\r\nnobody\r\n[end]", "Message0 = ody\r\n"},
      // After the quote tag the author is also written as a message.
      {"[quo]\r\n[aut]\r\nmary jane\r\n[end]", "Author = mary jane\r\n\r\nMessage0 = y jane\r\n"},
      // Later author tags are ignored until the next quote tag.
      {"[aut]\r\nfirst\r\n[aut]\r\nsecond\r\n[end]", "Author = first\r\n\r\n"},
      // Upper case and text after the tags.
      {"[AUT] tag\r\nANNA\r\n[QUO] x\r\n01 HI THERE\r\n[END] now",
       "Author = anna\r\n\r\nMessage1 = hi there\r\n"},
      // Text before the quote tag, comments and short fields are ignored.
      {"intro text\r\n;comment\r\n:also\r\n[quo]\r\nab\r\n[end]", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Process(c.file).ini, c.ini) << c.file;
}

TEST(QuoteFileTest, FilesThatEndEarlyKeepWhatWasWritten) {
  // An empty file still counts as processed and leaves its header in the reference, unlike a file
  // that is not there.
  QuoteResult empty = Process("");
  EXPECT_TRUE(empty.processed);
  EXPECT_EQ(empty.ini, "");
  EXPECT_EQ(empty.reference, kHeader);

  // The last field ends with the file instead of a line end and is still written.
  QuoteResult unterminated = Process("[quo]\r\n01 one\r\n02 two");
  EXPECT_TRUE(unterminated.processed);
  EXPECT_EQ(unterminated.ini, "Message1 = one\r\nMessage2 = two\r\n");

  // A message number beyond reading ends the file there.
  QuoteResult bad = Process("[quo]\r\n01 one\r\n1e999 big\r\n02 two\r\n[end]");
  EXPECT_EQ(bad.ini, "Message1 = one\r\n");

  // Nothing after the end mark is read.
  QuoteResult after = Process("[quo]\r\n[end]\r\n1 late");
  EXPECT_EQ(after.ini, "");
}

TEST(QuoteFileTest, MissingQuoteFileWritesNothing) {
  MemoryFileSystem files;
  // A folder with the quote file's name must not be taken for the file itself.
  files.AddFolder("E1M1.QUO");
  FileTextOutput ini(files, "I");
  FileTextOutput reference(files, "R");
  MapEntry map;
  map.map_file_name = "E1M1";
  EXPECT_FALSE(ProcessQuoteFile(1, map, ini, reference, files));
  map.map_file_name = "NONE";
  EXPECT_FALSE(ProcessQuoteFile(1, map, ini, reference, files));
  EXPECT_EQ(ini.Text(), "");
  // Not even the map header may appear, so the file has to be found before anything is written.
  EXPECT_EQ(reference.Text(), "");
}

// The carriage return and the line feed each turn into a blank, which gives two blanks between the
// words.
TEST(QuoteFileTest, LineEndsInsideQuotedFieldsBecomeBlanks) {
  QuoteResult result = Process("[aut]\r\n\"jo\r\nann\"\r\n[quo]\r\n\"01 one\r\ntwo\"\r\n[end]\r\n");
  EXPECT_EQ(result.ini, "Author = jo  ann\r\n\r\nMessage1 = one  two\r\n");
  EXPECT_EQ(result.reference, kHeader + "  CMD: 64: 0  = one  two\r\n");
}

TEST(QuoteFileTest, QuotedMessagesKeepTheirCommas) {
  // The comma without quotes splits the second line into two fields. The blank after it is
  // dropped, so "more words" has no number, becomes message 0 and loses its first three
  // characters.
  QuoteResult result = Process("[quo]\r\n\"03 a, b\"\r\n04 cc, more words\r\n[end]\r\n", 12);
  EXPECT_EQ(result.ini, "Message3 = a, b\r\nMessage4 = cc\r\nMessage0 = e words\r\n");
  EXPECT_TRUE(
      result.reference.starts_with("\r\n--------------------------------\r\n MAP 12 \"E1M1\"\r\n"));
}

}  // namespace
}  // namespace moldux
