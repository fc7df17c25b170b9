/*
 * Derives a dot-prefixed temporary name from a final name and a seed: the seed is mixed, then
 * spelled as eight base-36 symbols, so equal inputs give equal names.
 */
#include "platform/temporary_name.h"

#include <atomic>
#include <chrono>

namespace moldux {

namespace {

// A 64-bit mix (splitmix64's finaliser), so that close seeds give unrelated
// names.
std::uint64_t Mix(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15u;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9u;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebu;
  return value ^ (value >> 31);
}

}  // namespace

std::string TemporaryName(std::string_view final_name, std::uint64_t seed) {
  static const char kSymbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".";
  name.append(final_name);
  name += '.';
  std::uint64_t mixed = Mix(seed);
  // Lowest digit first: a mixed value of 37 would give "bbaaaaaa".
  for (int i = 0; i < 8; ++i) {
    name += kSymbols[mixed % 36];
    mixed /= 36;
  }
  return name;
}

std::uint64_t TemporarySeed(std::uint64_t process_id) {
  static std::atomic<std::uint64_t> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter keeps seeds apart when two calls read the same clock tick.
  return Mix(process_id) ^ Mix(static_cast<std::uint64_t>(now)) ^ counter.fetch_add(1);
}

}  // namespace moldux
