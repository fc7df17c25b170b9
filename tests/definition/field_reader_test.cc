#include "definition/field_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace moldux {
namespace {

using namespace std::string_literals;
using testing::MemoryFileSystem;

using Fields = std::vector<std::string>;

// Block sizes that put block edges at every position of the short cases, and
// the size a run uses.
const std::size_t kBlockSizes[] = {1, 2, 3, 5, 8, 13, 64, kFieldReaderBlockSize};

// Every field of `bytes` up to the end of input; also checks that the end of
// input repeats.
Fields ReadAllFields(const std::string& bytes, std::size_t block_size = kFieldReaderBlockSize) {
  MemoryFileSystem files;
  files.Add("IN.DEF", bytes);
  FieldReader reader(block_size);
  reader.OpenFile(files, "IN.DEF");
  Fields fields;
  for (;;) {
    try {
      fields.push_back(reader.ReadField());
    } catch (const EndOfInput&) {
      break;
    }
  }
  EXPECT_THROW(reader.ReadField(), EndOfInput);
  EXPECT_THROW(reader.ReadField(), EndOfInput);
  return fields;
}

struct FieldCase {
  const char* what;
  std::string bytes;
  Fields fields;
};

const FieldCase kFieldCases[] = {
    {"one field per line", "xyz\r\nabc\r\n", {"xyz", "abc"}},
    {"trailing blanks go, a trailing TAB stays", "xyz   \r\nxyz\t\r\n", {"xyz", "xyz\t"}},
    {"leading blanks and TABs go", " \t  x y \t \r\n", {"x y \t"}},
    {"an empty line and a line of blanks", "\r\n    \r\n", {"", ""}},
    {"commas split a line", "a,b\r\na,\r\n,a\r\n", {"a", "b", "a", "", "", "a"}},
    {"a comma at the very end", "a,", {"a"}},
    {"quoted field with comma, then a plain one", "  \"x, y\"  ,z\r\n", {"x, y", "z"}},
    {"a byte after the closing quote starts the next field", "\"x\"y\r\n", {"x", "y"}},
    {"after the closing quote, blanks, then other byte", "\"a\"  b,c", {"a", "b", "c"}},
    {"quoted text keeps blanks and TABs", "\" \tx \"\r\nz", {" \tx ", "z"}},
    {"a line end inside quotes is text", "\"a\r\nb\"\r\nc", {"a\r\nb", "c"}},
    {"LF and CR inside quotes are text", "\"a\nb\rc\"", {"a\nb\rc"}},
    {"a quoted field running to the end of input", "  \"abc ", {"abc "}},
    {"quotes later in a plain field stay",
     "e1m1 \"The Title\" song\r\n",
     {"e1m1 \"The Title\" song"}},
    {"a TAB before the quote makes it plain, then trimmed", "\t\"x\"y\r\nz", {"x", "z"}},
    {"an unclosed quote after trimming runs to the end", "\t\"xyz \r\n", {"xyz "}},
    {"last line without a line end", "a\r\nb", {"a", "b"}},
    {"CR alone ends a line", "a\rb\r\rc", {"a", "b", "", "c"}},
    {"LF alone ends a line", "a\nb\n\nc\n", {"a", "b", "", "c"}},
    {"LF then CR is two line ends", "a\n\rb", {"a", "", "b"}},
    {"CR LF after a closing quote", "\"a\"  \r\nb", {"a", "b"}},
    {"LF after a closing quote", "\"a\" \nb\n", {"a", "b"}},
    {"CR alone after a closing quote", "\"a\"\rb", {"a", "b"}},
    {"NUL bytes vanish", "a\0b,\"x\0y\"\r\n\0c\0\r\n"s, {"ab", "xy", "c"}},
    {"a NUL after a closing quote begins a field", "\"x\"\0\r\nc"s, {"x", "", "c"}},
    {"a NUL is not a blank: a quote after it is plain", " \0\"x\0y\" z"s, {"xy"}},
    {"byte 26 ends the input", "a\r\nb\x1a,c\r\nd", {"a", "b"}},
    {"byte 26 after blanks", "a,   \x1a b", {"a"}},
    {"byte 26 inside quotes",
     "\"ab\x1a"
     "cd\"",
     {"ab"}},
    {"byte 26 after a closing quote", "\"a\"  \x1a,b", {"a"}},
    {"byte 26 after a CR", "a\r\x1a\nb", {"a"}},
    {"an empty file", "", {}},
    {"nothing but blanks", "     ", {}},
};

TEST(FieldReaderTest, ReadsFieldsAtAnyBlockSize) {
  for (const FieldCase& c : kFieldCases) {
    for (std::size_t block_size : kBlockSizes) {
      EXPECT_EQ(ReadAllFields(c.bytes, block_size), c.fields)
          << c.what << ", block size " << block_size;
    }
  }
}

TEST(FieldReaderTest, LineEndsOfEverySystemReadAlike) {
  const Fields lines = {"[map]", "e1m1 \"Title, with comma\" song", "  \"quoted\"  ", "", "[end]"};
  const Fields expected = {"[map]", "e1m1 \"Title", "with comma\" song", "quoted", "", "[end]"};
  for (const char* line_end : {"\r\n", "\r", "\n"}) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + line_end;
    EXPECT_EQ(ReadAllFields(bytes), expected) << "line end of " << std::strlen(line_end);
  }
}

// Long random texts of the bytes that matter, read with the byte-by-byte
// block of one byte and with larger blocks: the word-at-a-time search must
// find the same fields wherever the bytes fall.
TEST(FieldReaderTest, WordSearchAgreesWithBytewiseReading) {
  const char alphabet[] = {'a',    'b',    ' ',    ' ',    '\t',   ',',    '\r',
                           '\n',   '"',    '\0',   '\x01', '\x0e', '\x2b', '\x2d',
                           '\x21', '\x23', '\x80', '\xac', '\xff'};
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 400);
    // Mostly letters, so that long runs exercise the search of whole words.
    for (int i = 0; i < length; ++i) {
      bytes += random() % 4 != 0 ? 'x' : alphabet[random() % sizeof alphabet];
    }
    if (round % 10 == 0) bytes.insert(random() % bytes.size(), 1, '\x1a');
    const Fields bytewise = ReadAllFields(bytes, 1);
    for (std::size_t block_size : {7, 64, 100}) {
      ASSERT_EQ(ReadAllFields(bytes, block_size), bytewise)
          << "round " << round << ", block size " << block_size;
    }
    ASSERT_EQ(ReadAllFields(bytes), bytewise) << "round " << round;
  }
}

TEST(FieldReaderTest, FieldsCrossBlockEdges) {
  // Fields longer than a block, and a CR LF split across two blocks.
  const std::string long_field(3000, 'q');
  const std::string bytes = long_field + "\r\n\"" + long_field + "\"\r\n" + long_field;
  const Fields expected = {long_field, long_field, long_field};
  for (std::size_t block_size : {1000, 3001, 3002}) {
    EXPECT_EQ(ReadAllFields(bytes, block_size), expected) << "block size " << block_size;
  }
}

TEST(FieldReaderTest, ReadsLargeBlocks) {
  MemoryFileSystem files;
  std::string bytes;
  while (bytes.size() < 3 * kFieldReaderBlockSize) bytes += "; a comment line of some length\r\n";
  files.Add("BIG.DEF", bytes);
  FieldReader reader;
  reader.OpenFile(files, "BIG.DEF");
  int fields = 0;
  try {
    for (;;) {
      reader.ReadField();
      ++fields;
    }
  } catch (const EndOfInput&) {
  }
  EXPECT_EQ(static_cast<std::size_t>(fields), bytes.size() / 33);
  EXPECT_LE(files.ReadCalls(), 5);  // three blocks and a few more, not a call per line
}

TEST(FieldReaderTest, ReadsNothingAfterTheEnd) {
  MemoryFileSystem files;
  files.Add("A.DEF", "a\x1a" + std::string(3 * kFieldReaderBlockSize, 'b'));
  FieldReader reader;
  reader.OpenFile(files, "A.DEF");
  EXPECT_EQ(reader.ReadField(), "a");
  EXPECT_THROW(reader.ReadField(), EndOfInput);
  EXPECT_THROW(reader.ReadField(), EndOfInput);
  EXPECT_EQ(files.ReadCalls(), 1);
}

TEST(FieldReaderTest, NextFieldHandsOutTheSameTextWithoutCopy) {
  MemoryFileSystem files;
  files.Add("A.DEF", "one, \"two\" ,three\r\n  four  \r\n");
  FieldReader reader(4);
  reader.OpenFile(files, "A.DEF");
  Fields fields;
  try {
    for (;;) fields.emplace_back(reader.NextField());
  } catch (const EndOfInput&) {
  }
  EXPECT_EQ(fields, (Fields{"one", "two", "three", "four"}));
}

// TakeField gives the same text as NextField, whether the field lay in the
// block or was collected across blocks (trimmed, quoted, with NUL bytes),
// and the reader reads on as before.
TEST(FieldReaderTest, TakeFieldKeepsTheTextOfEveryField) {
  MemoryFileSystem files;
  const char text[] = "one,   two words  ,\"quoted, long\" ,n\0ul\r\nlast";
  files.Add("A.DEF", std::string(text, sizeof text - 1));
  for (std::size_t block_size : {4u, 7u, 1024u}) {
    SCOPED_TRACE(block_size);
    FieldReader reader(block_size);
    reader.OpenFile(files, "A.DEF");
    Fields fields;
    try {
      for (;;) fields.push_back(reader.TakeField(reader.NextField()));
    } catch (const EndOfInput&) {
    }
    EXPECT_EQ(fields, (Fields{"one", "two words", "quoted, long", "nul", "last"}));
  }
}

// How each field is set apart from the one before it and what the reader
// did to it, at every block size: the check tells the author from this where
// a comma or a quote split a line.
TEST(FieldReaderTest, TellsHowEachFieldCameAbout) {
  using Sep = FieldSeparation;
  using Shape = FieldShape;
  struct Seen {
    std::string text;
    Sep separation;
    Shape shape;
    bool operator==(const Seen&) const = default;
  };
  const std::string bytes =
      "a,b\r\n\"q, r\"  s\r\n\"t\" ,u\n\"v\"\r\n\t\"w\" x\r\n\t\"y\"  \r\n\t\"z, zz\r\n,\"open";
  const std::vector<Seen> expected = {
      {"a", Sep::kLineStart, Shape::kPlain},        {"b", Sep::kAfterComma, Shape::kPlain},
      {"q, r", Sep::kLineStart, Shape::kQuoted},    {"s", Sep::kAfterQuote, Shape::kPlain},
      {"t", Sep::kLineStart, Shape::kQuoted},       {"u", Sep::kAfterComma, Shape::kPlain},
      {"v", Sep::kLineStart, Shape::kQuoted},       {"w", Sep::kLineStart, Shape::kCutAfterQuote},
      {"y", Sep::kLineStart, Shape::kPlain},        {"z", Sep::kLineStart, Shape::kOpenAfterTab},
      {"zz", Sep::kAfterComma, Shape::kPlain},      {"", Sep::kLineStart, Shape::kPlain},
      {"open", Sep::kAfterComma, Shape::kUnclosed},
  };
  for (std::size_t block_size : kBlockSizes) {
    MemoryFileSystem files;
    files.Add("A.DEF", bytes);
    FieldReader reader(block_size);
    reader.OpenFile(files, "A.DEF");
    std::vector<Seen> seen;
    std::string ended_by_comma;  // per field: "," when a comma ended a plain one
    try {
      for (;;) {
        std::string text(reader.NextField());
        seen.push_back({text, reader.Separation(), reader.Shape()});
        ended_by_comma += reader.EndedByComma() ? "," : ".";
      }
    } catch (const EndOfInput&) {
    }
    EXPECT_TRUE(seen == expected) << "block size " << block_size;
    EXPECT_EQ(ended_by_comma, ",........,.,.") << "block size " << block_size;
  }
}

// A field may take kMaxFieldLength bytes of the file, counted after the
// field before it: NUL bytes and blanks count, the quotes do not.
TEST(FieldReaderTest, LongestFieldIsAcceptedAndALongerOneIsAReadFailure) {
  const std::size_t limit = kMaxFieldLength;
  const std::string nuls(4, '\0');
  // Each file is `first`, then `before`, `count` times `fill`, and `after`.
  struct Case {
    const char* what;
    std::string before;
    char fill;
    std::size_t count;
    std::string after;
    std::size_t text_size;  // of the field read, or 0 when it is refused
  } cases[] = {
      {"plain text at the limit", "", 'x', limit, "\r\n", limit},
      {"plain text over it", "", 'x', limit + 1, "", 0},
      {"quoted text at the limit", "\"", 'x', limit, "\"", limit},
      {"quoted text over it", "\"", 'x', limit + 1, "", 0},
      {"NUL bytes fill a plain field", "", 'x', limit - 3, nuls.substr(1) + ",", limit - 3},
      {"and take it over", "", 'x', limit - 3, nuls + ",", 0},
      {"NUL bytes fill a quoted field", "\"", 'x', limit - 3, nuls.substr(1) + "\"", limit - 3},
      {"and take it over", "\"", 'x', limit - 3, nuls + "\"", 0},
      {"nothing but NUL bytes", "", '\0', limit + 1, "", 0},
      {"blanks before a field fill it", "", ' ', limit - 1, "x", 1},
      {"and take it over", "", ' ', limit, "x", 0},
      {"trailing blanks take it over", "x", ' ', limit, ",", 0},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Add("LONG.DEF", "first\r\n" + c.before + std::string(c.count, c.fill) + c.after);
    FieldReader reader;
    reader.OpenFile(files, "LONG.DEF");
    EXPECT_EQ(reader.ReadField(), "first");
    try {
      EXPECT_EQ(reader.NextField().size(), c.text_size) << c.what;
    } catch (const FileError& error) {
      EXPECT_EQ(c.text_size, 0u) << c.what;
      EXPECT_EQ(error.operation(), FileError::Operation::kRead);
      EXPECT_EQ(error.name(), "LONG.DEF");
      EXPECT_EQ(error.detail(), "a field is longer than 64 MiB");
    }
  }
}

// The count does not depend on where the blocks end: a CR LF split over two
// blocks is a separator like any other, and the blanks after a closing quote
// count towards the field after it.
TEST(FieldReaderTest, FieldLimitAtBlockEdgesAndAfterAQuote) {
  const std::size_t limit = kMaxFieldLength;
  const std::string first(kFieldReaderBlockSize - 1, 'a');
  const std::string blanks(limit - 1, ' ');
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t first_size, second_size;  // 0 when the second field is refused
  } cases[] = {
      {"CR LF over a block edge", first + "\r\n" + std::string(limit, 'x'), first.size(), limit},
      {"blanks after a quote fill the next field", "\"a\"" + blanks + ",b", 1, 1},
      {"and take it over", "\"a\" " + blanks + ",b", 1, 0},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Add("EDGE.DEF", c.bytes);
    FieldReader reader;
    reader.OpenFile(files, "EDGE.DEF");
    EXPECT_EQ(reader.NextField().size(), c.first_size) << c.what;
    try {
      EXPECT_EQ(reader.NextField().size(), c.second_size) << c.what;
    } catch (const FileError& error) {
      EXPECT_EQ(c.second_size, 0u) << c.what;
    }
  }
}

TEST(FieldReaderTest, ReadFailureReachesTheCaller) {
  MemoryFileSystem files;
  files.Add("BAD.DEF", "one\r\ntwo\r\n" + std::string(100, 'x'));
  files.FailReadsOf("BAD.DEF", 12);
  FieldReader reader(8);
  reader.OpenFile(files, "BAD.DEF");
  EXPECT_EQ(reader.ReadField(), "one");
  EXPECT_EQ(reader.ReadField(), "two");
  EXPECT_THROW(reader.ReadField(), FileError);
}

TEST(FieldReaderTest, OpenAndClose) {
  MemoryFileSystem files;
  files.Add("A.DEF", "\"a\"");
  files.Add("B.DEF", ",b\r\n");
  files.AddFolder("SUB");
  FieldReader reader;
  EXPECT_FALSE(reader.IsOpen());
  reader.CloseFile();  // closing a closed reader does nothing
  EXPECT_THROW(reader.ReadField(), EndOfInput);
  for (const char* missing : {"NONE.DEF", "SUB"}) {
    try {
      reader.OpenFile(files, missing);
      ADD_FAILURE() << missing << " opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.operation(), FileError::Operation::kOpen);
    }
    EXPECT_FALSE(reader.IsOpen());
  }
  reader.OpenFile(files, "a.def");  // letter case as the file system matches it
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.ReadField(), "a");
  // A second file starts afresh: the separator after the first file's
  // closing quote is not looked for in it.
  reader.OpenFile(files, "B.DEF");
  EXPECT_EQ(reader.ReadField(), "");
  EXPECT_EQ(reader.ReadField(), "b");
  EXPECT_THROW(reader.ReadField(), EndOfInput);
  reader.CloseFile();
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_THROW(reader.ReadField(), EndOfInput);
}

}  // namespace
}  // namespace moldux
