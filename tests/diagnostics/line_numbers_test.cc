/*
 * Checks CountLines on small in-memory texts: which line each byte offset falls on, counting from
 * 1, where CR LF, a lone CR and a lone LF each end one line, and whether a byte 26 cut the input
 * short.
 */
#include "diagnostics/line_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

LineNumbers Count(const std::string& text, const std::vector<std::uint64_t>& offsets) {
  MemoryFileSystem files;
  files.Add("F", text);
  return CountLines(files, "F", offsets);
}

TEST(LineNumbersTest, EveryLineEndCountsOnce) {
  struct Case {
    std::string text;
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint64_t> lines;
  } cases[] = {
      {"a\r\nb\rc\nd", {0, 3, 5, 7}, {1, 2, 3, 4}},
      {"\n\r\r\n\n", {1, 2, 4, 5}, {2, 3, 4, 5}},
      {"one\r\n", {kEndOfInputOffset}, {1}},     // the LF of a CR LF is on the CR's line
      {"one\r\ntwo", {kEndOfInputOffset}, {2}},  // the last byte's line
      {"", {kEndOfInputOffset, 0}, {1, 1}},
      {"a\nb\x1a\nc\nd", {kEndOfInputOffset, 2}, {2, 2}},  // the input ends at the byte 26
      {"a\nb", {9}, {2}},                                  // beyond the end: the last line
  };
  for (const Case& c : cases) EXPECT_EQ(Count(c.text, c.offsets).lines, c.lines) << c.text;
}

TEST(LineNumbersTest, CrLfAcrossABlockEdge) {
  std::string text(std::size_t{1} << 20, 'x');
  text[text.size() - 1] = '\r';
  text += "\nnext";
  const LineNumbers numbers = Count(text, {text.size() - 4, kEndOfInputOffset});
  EXPECT_EQ(numbers.lines, (std::vector<std::uint64_t>{2, 2}));
}

TEST(LineNumbersTest, SaysWhenAByte26CutTheInput) {
  // The literal is split because \x1ab would be read as one hex escape.
  EXPECT_TRUE(Count("a\x1a"
                    "b",
                    {kEndOfInputOffset})
                  .cut_by_end_of_text);
  EXPECT_FALSE(Count("a\x1a", {kEndOfInputOffset}).cut_by_end_of_text);
  EXPECT_FALSE(Count("a\nb", {kEndOfInputOffset}).cut_by_end_of_text);
}

}  // namespace
}  // namespace moldux
