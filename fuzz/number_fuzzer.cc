// Fuzz target: the number rule on arbitrary text and the STR form on
// arbitrary values, each against the plain reading in reference_numbers.cc,
// and against each other where a value goes to text and back.
//
// What holds exactly: the STR form's text (its digits follow from the exact
// decimal expansion of the value); a whole number that the STR form writes
// in full reads back as the same value; RoundToInt below 2^52.
// What holds only approximately: any other value read back from its STR form
// differs by the cut to 16 (or 7) significant digits, at most half a unit of
// the last digit kept (5e-16 or 5e-7 of the value), plus the rounding of the
// read to the nearest double (2^-53 of the value). At the very top of the
// double range the 16 digits round past the largest double, and the text
// does not read back at all.
//
// The input is the text for the number rule; its first 8 bytes (and first 4)
// are also taken as a double (and a float) for the STR form.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/number_forms.h"
#include "definition/number_rule.h"
#include "fuzz_check.h"
#include "reference_numbers.h"

namespace moldux::fuzzing {
namespace {

constexpr double kSmallestSubnormal = 4.9406564584124654e-324;
constexpr double kLastDoubleThatFitsIn16Digits = 1.797693134862315e308;
constexpr double kDoubleCut = 5e-16 + 1.2e-16;  // half a 16th digit, plus the read
constexpr double kSingleCut = 5e-7 + 1e-15;     // half a 7th digit, plus the read

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// ReadNumber on `text` must do what the reference says; returns the value
// when one was read.
bool CheckReadNumber(const std::string& text, double& value) {
  const ExpectedNumber expected = ReferenceReadNumber(text);
  bool failed = false;
  try {
    value = ReadNumber(text);
  } catch (const NumberError&) {
    failed = true;
  }
  if (failed) {
    FUZZ_REQUIRE(expected.outcome != ExpectedNumber::Outcome::kValue,
                 Shown(text) + " failed, expected " + Number(expected.value));
    return false;
  }
  FUZZ_REQUIRE(expected.outcome != ExpectedNumber::Outcome::kFails,
               Shown(text) + " gave " + Number(value) + ", expected a failure");
  FUZZ_REQUIRE(Matches(expected, value),
               Shown(text) + " gave " + Number(value) + ", expected " + Number(expected.value));
  return true;
}

// Reading the STR form back: the same value for a whole number written in
// full, else within the cut. Blanks between the characters and a different
// letter case change nothing, since the decimal form passes blanks over.
void CheckReadBack(const std::string& text, double value, bool written_in_full, double cut) {
  double back = 0;
  try {
    back = ReadNumber(text);
  } catch (const NumberError&) {
    // The largest doubles round up, at 16 digits, past the largest double:
    // 1.7976931348623157e308 is written as 1.797693134862316D+308.
    if (std::fabs(value) > kLastDoubleThatFitsIn16Digits) return;
    Fail("the STR form reads back", Shown(text) + " of " + Number(value));
  }
  if (written_in_full) {
    FUZZ_REQUIRE(back == value, Shown(text) + " read back as " + Number(back));
  } else {
    FUZZ_REQUIRE(std::fabs(back - value) <= cut * std::fabs(value) + kSmallestSubnormal,
                 Shown(text) + " of " + Number(value) + " read back as " + Number(back));
  }
  std::string spaced;
  for (char c : text) {
    spaced += c;
    spaced += ' ';
  }
  std::string lowered = text;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  FUZZ_REQUIRE(ReadNumber(spaced) == back, Shown(spaced));
  FUZZ_REQUIRE(ReadNumber(lowered) == back, Shown(lowered));
}

void CheckStrForms(double value) {
  if (!std::isfinite(value)) return;  // the program never makes one

  const std::string as_double = StrForm(value, NumberKind::kDouble);
  const std::string expected_double = ReferenceStrForm(value, NumberKind::kDouble);
  FUZZ_REQUIRE(as_double == expected_double,
               Number(value) + ": " + Shown(as_double) + " vs " + Shown(expected_double));
  FUZZ_REQUIRE(PrintForm(value, NumberKind::kDouble) == as_double + " ", Number(value));
  const bool whole = value == std::floor(value);
  CheckReadBack(as_double, value, whole && std::fabs(value) < 1e16, kDoubleCut);

  // Outside the range where the rules speak (beyond a float, far beyond 16
  // bits) the forms must still be made without a fault.
  StrForm(value, NumberKind::kSingle);
  StrForm(value, NumberKind::kInteger);
  RoundToInt(value);

  if (std::fabs(value) <= FLT_MAX) {
    const double single = static_cast<float>(value);
    const std::string as_single = StrForm(value, NumberKind::kSingle);
    const std::string expected_single = ReferenceStrForm(value, NumberKind::kSingle);
    FUZZ_REQUIRE(as_single == expected_single,
                 Number(value) + ": " + Shown(as_single) + " vs " + Shown(expected_single));
    const bool whole_single = single == std::floor(single);
    CheckReadBack(as_single, single, whole_single && std::fabs(single) < 1e7, kSingleCut);
  }

  // Rounding and the integer kind, where the program uses them: well inside
  // 16 bits. RoundToInt itself is held to half-to-even further out.
  if (std::fabs(value) < 4503599627370496.0) {
    FUZZ_REQUIRE(RoundToInt(value) == ReferenceRoundToInt(value),
                 Number(value) + " rounds to " + std::to_string(RoundToInt(value)));
  }
  if (std::fabs(value) < 32768) {
    const std::string as_integer = StrForm(value, NumberKind::kInteger);
    const std::string expected_integer = ReferenceStrForm(value, NumberKind::kInteger);
    FUZZ_REQUIRE(as_integer == expected_integer,
                 Number(value) + ": " + Shown(as_integer) + " vs " + Shown(expected_integer));
    CheckReadBack(as_integer, static_cast<double>(ReferenceRoundToInt(value)), true, 0);
  }
}

}  // namespace
}  // namespace moldux::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace moldux::fuzzing;
  const std::string text(reinterpret_cast<const char*>(data), size);
  double read = 0;
  if (CheckReadNumber(text, read)) {
    CheckStrForms(read);
    // The program also writes the number plus 63 and minus 1 (command numbers).
    CheckStrForms(read + 63);
    CheckStrForms(read - 1);
  }
  if (size >= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    CheckStrForms(value);
  }
  if (size >= sizeof(float)) {
    float value = 0;
    std::memcpy(&value, data, sizeof value);
    CheckStrForms(value);
  }
  return 0;
}
