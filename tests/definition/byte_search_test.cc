#include "definition/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace moldux {
namespace {

bool EndsPlain(char c) { return c == '\0' || c == '\n' || c == '\r' || c == ',' || c == 26; }
bool EndsQuoted(char c) { return c == '\0' || c == '"' || c == 26; }

// Random bytes of every value, sparse stops among many near misses (other
// control bytes, the neighbours of each stop, bytes with the high bit), at
// every offset and length: the word-at-a-time search must agree with a plain
// byte loop.
TEST(ByteSearchTest, AgreesWithAByteLoop) {
  std::mt19937 random(7);
  const std::string near = std::string("\x01\t\x0b\x0c\x0e\x19\x1b\x1f +-!#\x80\x8d\xac\xff") +
                           std::string(1, '\0') + ",\r\n\"\x1a";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(1 + random() % 100, 'x');
    for (char& c : bytes) {
      const unsigned pick = random() % 16;
      if (pick == 0) c = static_cast<char>(random() % 256);
      if (pick == 1) c = near[random() % near.size()];
    }
    for (std::size_t from = 0; from < bytes.size(); from += 1 + random() % 5) {
      const char* begin = bytes.data() + from;
      const char* end = bytes.data() + bytes.size();
      ASSERT_EQ(FindPlainFieldStop(begin, end) - begin, std::find_if(begin, end, EndsPlain) - begin)
          << "round " << round << ", from " << from;
      ASSERT_EQ(FindQuotedFieldStop(begin, end) - begin,
                std::find_if(begin, end, EndsQuoted) - begin)
          << "round " << round << ", from " << from;
    }
  }
}

TEST(ByteSearchTest, EachStopAtEachPosition) {
  for (char stop : std::string("\0\n\r,\x1a\"", 6)) {
    for (std::size_t at = 0; at < 80; ++at) {
      std::string bytes(80, 'a');
      bytes[at] = stop;
      const char* begin = bytes.data();
      const char* end = begin + bytes.size();
      const std::size_t plain = EndsPlain(stop) ? at : bytes.size();
      const std::size_t quoted = EndsQuoted(stop) ? at : bytes.size();
      EXPECT_EQ(static_cast<std::size_t>(FindPlainFieldStop(begin, end) - begin), plain)
          << int{stop} << " at " << at;
      EXPECT_EQ(static_cast<std::size_t>(FindQuotedFieldStop(begin, end) - begin), quoted)
          << int{stop} << " at " << at;
    }
  }
}

}  // namespace
}  // namespace moldux
