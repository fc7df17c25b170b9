#include "definition/byte_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace moldux {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of `word` below `limit` (at most 128). A borrow
// can also flag a byte after a true one, never before it, so on a
// little-endian machine the first flag is always exact.
template <unsigned char kLimit>
std::uint64_t BelowMask(std::uint64_t word) {
  return (word - kOnes * kLimit) & ~word & kHighs;
}

// Candidates for a stop are found with a single comparison: XOR with a small
// constant permutes the control bytes 0 to 31 among themselves and takes the
// stop byte above them to 32, so "below 33" means a control byte or that
// stop. The caller steps over control bytes that are not stops (a TAB, say).

// A plain field stops at NUL, LF, CR or a comma (44 ^ 12 = 32).
std::uint64_t PlainCandidates(std::uint64_t word) { return BelowMask<33>(word ^ (kOnes * 12)); }

// A quoted field stops at NUL or a double quote (34 ^ 2 = 32).
std::uint64_t QuotedCandidates(std::uint64_t word) { return BelowMask<33>(word ^ (kOnes * 2)); }

constexpr unsigned char kEndOfText = 26;

bool EndsPlainRun(unsigned char byte) {
  return byte == '\0' || byte == '\n' || byte == '\r' || byte == ',' || byte == kEndOfText;
}

bool EndsQuotedRun(unsigned char byte) { return byte == '\0' || byte == '"' || byte == kEndOfText; }

// The first candidate byte in [at, end), or `end`. Candidates come from
// `kCandidates`, eight bytes at a time; four words make one round so that a
// round without any candidate, the common case, has a single branch.
template <std::uint64_t (*kCandidates)(std::uint64_t)>
const char* NextCandidate(const char* at, const char* end) {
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
const char* FindStop(const char* at, const char* end) {
  if constexpr (kLittleEndian) {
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

}  // namespace

const char* FindPlainFieldStop(const char* begin, const char* end) {
  return FindStop<PlainCandidates, EndsPlainRun>(begin, end);
}

const char* FindQuotedFieldStop(const char* begin, const char* end) {
  return FindStop<QuotedCandidates, EndsQuotedRun>(begin, end);
}

}  // namespace moldux
