#include "platform/piped_line_reader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace moldux {
namespace {

// Serves `input` in blocks of `block` bytes.
PipedLineReader ReaderOf(const std::string& input, std::size_t block) {
  auto position = std::make_shared<std::size_t>(0);
  return PipedLineReader([input, block, position](char* buffer, std::size_t size) {
    std::size_t count = std::min({size, block, input.size() - *position});
    std::memcpy(buffer, input.data() + *position, count);
    *position += count;
    return count;
  });
}

TEST(PipedLineReaderTest, LinesLoseTheirLineEndsAndAreCutTo255Bytes) {
  const std::string long_line(300, 'x');
  for (std::size_t block : {1u, 7u, 4096u}) {
    PipedLineReader reader = ReaderOf(
        "abc\r\n\ndef\r\r\n" + long_line + "\r\n" + std::string(255, 'y') + "\r\nlast", block);
    EXPECT_EQ(reader.ReadLine(255), "abc");
    EXPECT_EQ(reader.ReadLine(255), "");
    EXPECT_EQ(reader.ReadLine(255), "def\r");  // only the CR right before the LF goes
    EXPECT_EQ(reader.ReadLine(255), std::string(255, 'x'));
    EXPECT_EQ(reader.ReadLine(255), std::string(255, 'y'));
    EXPECT_EQ(reader.ReadLine(255), "last");  // the input ended without a line end
    EXPECT_EQ(reader.ReadLine(255), std::nullopt);
    EXPECT_EQ(reader.ReadLine(255), std::nullopt);
  }
}

}  // namespace
}  // namespace moldux
