#include "definition/byte_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace moldux {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of `word` that equals `byte`. On a little-endian
// machine the cheap form may also flag bytes after a true match (a borrow runs
// upward), which never moves the first flag; elsewhere the exact form is used.
template <unsigned char kByte>
std::uint64_t MatchMask(std::uint64_t word) {
  const std::uint64_t x = word ^ (kOnes * kByte);
  if constexpr (std::endian::native == std::endian::little) {
    return (x - kOnes) & ~x & kHighs;
  } else {
    return ~(((x & kLows) + kLows) | x | kLows);
  }
}

template <unsigned char... kBytes>
std::uint64_t AnyMatch(std::uint64_t word) {
  return (MatchMask<kBytes>(word) | ...);
}

// The byte offset within a word of its first flagged byte (mask not 0).
int FirstFlagged(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::countr_zero(mask) / 8;
  } else {
    return std::countl_zero(mask) / 8;
  }
}

template <unsigned char... kBytes>
const char* FindFirstOf(const char* at, const char* end) {
  // Four words per round with one test of their union keeps the common case,
  // a round without any match, short and free of branches.
  while (end - at >= 32) {
    const std::uint64_t m0 = AnyMatch<kBytes...>(LoadWord(at));
    const std::uint64_t m1 = AnyMatch<kBytes...>(LoadWord(at + 8));
    const std::uint64_t m2 = AnyMatch<kBytes...>(LoadWord(at + 16));
    const std::uint64_t m3 = AnyMatch<kBytes...>(LoadWord(at + 24));
    if ((m0 | m1 | m2 | m3) != 0) {
      if (m0 != 0) return at + FirstFlagged(m0);
      if (m1 != 0) return at + 8 + FirstFlagged(m1);
      if (m2 != 0) return at + 16 + FirstFlagged(m2);
      return at + 24 + FirstFlagged(m3);
    }
    at += 32;
  }
  while (end - at >= 8) {
    const std::uint64_t mask = AnyMatch<kBytes...>(LoadWord(at));
    if (mask != 0) return at + FirstFlagged(mask);
    at += 8;
  }
  for (; at != end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (((byte == kBytes) || ...)) return at;
  }
  return end;
}

}  // namespace

const char* FindPlainFieldStop(const char* begin, const char* end) {
  return FindFirstOf<'\0', '\n', '\r', ','>(begin, end);
}

const char* FindQuotedFieldStop(const char* begin, const char* end) {
  return FindFirstOf<'\0', '"'>(begin, end);
}

}  // namespace moldux
