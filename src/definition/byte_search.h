// Finds the bytes that end a run of field text, eight bytes at a time. The
// field reader spends most of its time here on a large file, so the search
// looks at whole words and leaves the byte-by-byte work to the rare byte that
// matters. Inline, so that the reader's common path makes no call.
#ifndef MOLDUX_DEFINITION_BYTE_SEARCH_H_
#define MOLDUX_DEFINITION_BYTE_SEARCH_H_

#include <bit>
#include <cstdint>
#include <cstring>

namespace moldux {

namespace byte_search {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;
inline constexpr unsigned char kEndOfText = 26;

inline std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of `word` below 33. A borrow can also flag a byte
// after a true one, never before it, so on a little-endian machine the first
// flag is always exact.
inline std::uint64_t Below33(std::uint64_t word) { return (word - kOnes * 33) & ~word & kHighs; }

// Candidates for a stop come from a single comparison: XOR with a small
// constant permutes the control bytes 0 to 31 among themselves and takes the
// stop byte above them to 32, so "below 33" means a control byte or that
// stop. The caller steps over control bytes that are not stops (a TAB, say).

// A plain field stops at NUL, LF, CR, comma or byte 26 (44 ^ 12 = 32).
inline std::uint64_t PlainCandidates(std::uint64_t word) { return Below33(word ^ (kOnes * 12)); }

inline bool EndsPlainRun(unsigned char byte) {
  return byte == '\0' || byte == '\n' || byte == '\r' || byte == ',' || byte == kEndOfText;
}

// A quoted field stops at NUL, a double quote or byte 26 (34 ^ 2 = 32).
inline std::uint64_t QuotedCandidates(std::uint64_t word) { return Below33(word ^ (kOnes * 2)); }

inline bool EndsQuotedRun(unsigned char byte) {
  return byte == '\0' || byte == '"' || byte == kEndOfText;
}

// The first candidate byte in [at, end), or `end`. Four words make one round
// so that a round without any candidate, the common case, costs one branch.
template <std::uint64_t (*kCandidates)(std::uint64_t)>
inline const char* NextCandidate(const char* at, const char* end) {
  while (end - at >= 32) {
    const std::uint64_t m0 = kCandidates(LoadWord(at));
    const std::uint64_t m1 = kCandidates(LoadWord(at + 8));
    const std::uint64_t m2 = kCandidates(LoadWord(at + 16));
    const std::uint64_t m3 = kCandidates(LoadWord(at + 24));
    if ((m0 | m1 | m2 | m3) != 0) {
      if (m0 != 0) return at + std::countr_zero(m0) / 8;
      if (m1 != 0) return at + 8 + std::countr_zero(m1) / 8;
      if (m2 != 0) return at + 16 + std::countr_zero(m2) / 8;
      return at + 24 + std::countr_zero(m3) / 8;
    }
    at += 32;
  }
  while (end - at >= 8) {
    const std::uint64_t mask = kCandidates(LoadWord(at));
    if (mask != 0) return at + std::countr_zero(mask) / 8;
    at += 8;
  }
  return at;  // the last few bytes are all candidates
}

template <std::uint64_t (*kCandidates)(std::uint64_t), bool (*kEndsRun)(unsigned char)>
inline const char* FindStop(const char* at, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (;;) {
      at = NextCandidate<kCandidates>(at, end);
      if (at == end || kEndsRun(static_cast<unsigned char>(*at))) return at;
      ++at;
    }
  } else {
    while (at != end && !kEndsRun(static_cast<unsigned char>(*at))) ++at;
    return at;
  }
}

}  // namespace byte_search

// The first byte in [begin, end) that is a NUL, LF, CR, comma or byte 26: a
// byte that ends or interrupts a plain field. Returns `end` when there is none.
inline const char* FindPlainFieldStop(const char* begin, const char* end) {
  using namespace byte_search;
  return FindStop<PlainCandidates, EndsPlainRun>(begin, end);
}

// The first byte in [begin, end) that is a NUL, a double quote or byte 26: a
// byte that ends or interrupts a quoted field. Returns `end` when there is
// none.
inline const char* FindQuotedFieldStop(const char* begin, const char* end) {
  using namespace byte_search;
  return FindStop<QuotedCandidates, EndsQuotedRun>(begin, end);
}

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_BYTE_SEARCH_H_
