// How a fuzz target reports a broken rule: it prints what was expected and
// the bytes involved, then aborts, which libFuzzer records as a crash with
// the input that caused it.
#ifndef MOLDUX_FUZZ_FUZZ_CHECK_H_
#define MOLDUX_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace moldux::fuzzing {

// The bytes with every byte outside printable ASCII as \xHH, for messages.
inline std::string Shown(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && byte != '\\' && byte != '"') {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown + "\"";
}

[[noreturn]] inline void Fail(const char* rule, const std::string& detail) {
  std::fprintf(stderr, "\n== broken rule: %s\n== %s\n", rule, detail.c_str());
  std::abort();
}

}  // namespace moldux::fuzzing

// Checks a rule; `detail` is only built when the rule is broken.
#define FUZZ_REQUIRE(rule, detail)                                    \
  do {                                                                \
    if (!(rule)) ::moldux::fuzzing::Fail(#rule, std::string(detail)); \
  } while (0)

#endif  // MOLDUX_FUZZ_FUZZ_CHECK_H_
