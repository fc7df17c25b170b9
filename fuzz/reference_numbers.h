// Slow, plain readings of the number rules that the fuzz targets hold the
// program against: the number read from the start of a text, the STR form of
// a number and rounding half to even. They favour obviousness over speed and
// take their arithmetic from the C library (strtod, printf's exact digits),
// so they share no code with the program.
#ifndef MOLDUX_FUZZ_REFERENCE_NUMBERS_H_
#define MOLDUX_FUZZ_REFERENCE_NUMBERS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/number_forms.h"

namespace moldux::fuzzing {

// What reading a number must give. Where a double cannot settle the answer
// exactly (a whole-number form longer than 53 bits is summed digit by digit,
// values at the edges of the double range), a tolerance or a choice is given.
struct ExpectedNumber {
  enum class Outcome {
    kValue,         // must return `value`, within `relative_tolerance`
    kFails,         // must throw NumberError
    kValueOrFails,  // at the edge of the range: either is right
  };
  Outcome outcome = Outcome::kValue;
  double value = 0;
  double relative_tolerance = 0;  // 0: exactly this value
  bool zero_allowed = false;      // a value below the normal range may read as 0
};

// The number at the start of `text`: decimal form with blanks, TABs, LFs and
// CRs passed over anywhere, or an ampersand whole-number form, then the %
// and & type marks.
ExpectedNumber ReferenceReadNumber(std::string_view text);

// Whether `actual`, a value ReadNumber returned, is what `expected` allows.
bool Matches(const ExpectedNumber& expected, double actual);

// The STR form of a finite value: sign position, then the digits cut to the
// kind's significant digits (half up on the exact decimal expansion),
// trailing zeros dropped, fixed or exponent notation. Single precision first
// narrows the value to a float; the caller keeps it within float range.
std::string ReferenceStrForm(double value, NumberKind kind);

// Rounding half to even for values whose magnitude is below 2^52.
std::int64_t ReferenceRoundToInt(double value);

}  // namespace moldux::fuzzing

#endif  // MOLDUX_FUZZ_REFERENCE_NUMBERS_H_
