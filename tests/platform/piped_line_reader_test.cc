#include "platform/piped_line_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/console_device.h"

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

TEST(PipedLineReaderTest, LineOverOneMebibyteIsAnInputFailure) {
  const std::string longest(kPipedLineLimit, 'x');
  PipedLineReader fits = ReaderOf(longest + "\nnext\n", 4096);
  EXPECT_EQ(fits.ReadLine(255), std::string(255, 'x'));
  EXPECT_EQ(fits.ReadLine(255), "next");
  PipedLineReader too_long = ReaderOf(longest + "x\n", 4096);
  EXPECT_THROW(too_long.ReadLine(255), InputError);
  // An endless input without line ends (/dev/zero) stops at the limit too.
  PipedLineReader endless([](char* buffer, std::size_t size) {
    std::memset(buffer, 0, size);
    return size;
  });
  EXPECT_THROW(endless.ReadLine(255), InputError);
}

TEST(PipedLineReaderTest, ReadFailureReachesTheCaller) {
  PipedLineReader failing(
      [](char*, std::size_t) -> std::size_t { throw InputError("Bad file descriptor"); });
  EXPECT_THROW(failing.ReadLine(255), InputError);
}

}  // namespace
}  // namespace moldux
