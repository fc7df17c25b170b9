// How numbers and letter case become text: the STR form of a number (sign
// position, then digits in fixed or exponent notation), rounding half to even,
// and ASCII-only case changes. Every generated file and console screen uses
// these so that the bytes are the same wherever a number is written.
#ifndef MOLDUX_BASE_NUMBER_FORMS_H_
#define MOLDUX_BASE_NUMBER_FORMS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace moldux {

// The three kinds of number the program works with. The kind decides how many
// significant digits the STR form keeps and the exponent letter.
enum class NumberKind {
  kInteger,  // results of RoundToInt: every digit is written
  kSingle,   // counters, entry numbers, byte lengths: 7 significant digits, E
  kDouble,   // numbers read from text and results computed from them: 16, D
};

// The STR form: a minus sign for negative values or a blank otherwise, then the
// digits. Whole numbers that fit the kind's digits are written plainly; other
// values are cut to the kind's significant digits (the first digit cut off
// rounds up from 5), trailing zeros dropped, and written in fixed notation
// (no zero before the point) or, when that would need more digits, exponent
// notation such as 1.234568E+07.
std::string StrForm(double value, NumberKind kind);

// The STR form without the blank of the sign position, as findings and
// messages quote a number: 12000 gives "12000", -1 gives "-1".
std::string ShownNumber(double value);

// `text` without a blank in the sign position at its start.
std::string WithoutSignBlank(std::string text);

// The print form: the STR form followed by one blank.
std::string PrintForm(double value, NumberKind kind);

// The nearest whole number; a value exactly halfway goes to the even one
// (2.5 gives 2, -0.5 gives 0). Values outside the 16-bit range keep their
// true rounded value, up to the limits of 64 bits.
std::int64_t RoundToInt(double value);

// Byte 97 to 122 become 65 to 90; every other byte stays.
std::string ToUpperAscii(std::string_view text);

// Byte 65 to 90 become 97 to 122; every other byte stays.
std::string ToLowerAscii(std::string_view text);

// Whether `text` holds a byte from 65 to 90, which ToLowerAscii changes.
bool HasUpperAscii(std::string_view text);

}  // namespace moldux

#endif  // MOLDUX_BASE_NUMBER_FORMS_H_
