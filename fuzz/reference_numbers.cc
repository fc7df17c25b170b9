/*
 * Works out, character by character, the answer that reading or printing a number must give.
 * ReferenceReadNumber picks the form and passes the position on to DecimalForm or WholeNumberForm;
 * ApplyTypeMark, called with the place where the number ended, can only turn an outcome into a
 * failure. Matches then holds a value read elsewhere against the ExpectedNumber. ReferenceStrForm
 * goes the other way, building its text from exact decimal digits. No state is kept between calls,
 * but nearbyint follows the current rounding mode, which is half to even by default.
 */
#include "reference_numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace moldux::fuzzing {

namespace {

using Outcome = ExpectedNumber::Outcome;

bool PassedOverInDecimal(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

int DigitOfBase(char c, int base) {
  // 99 lies above both bases in use, so a character that is no digit or letter gives -1, as does a
  // letter too large for the base: H is 17.
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// What the number looked like, for the type marks.
struct Shape {
  bool has_digits = false;
  bool point_or_exponent = false;
};

// A % or & where the number ends asks for a whole number of 16 or 32 bits.
void ApplyTypeMark(std::string_view text, std::size_t at, const Shape& shape,
                   ExpectedNumber& expected) {
  if (at >= text.size()) return;
  double lowest = 0;
  double highest = 0;
  if (text[at] == '%') {
    lowest = -32768;
    highest = 32767;
  } else if (text[at] == '&') {
    lowest = -2147483648.0;
    highest = 2147483647.0;
  } else {
    return;
  }
  // The value is tested after any wrap to negative, so &HFFFF% passes as -1 while 40000% fails. A
  // point or an exponent fails even when the value is whole, as in 1.0%.
  if (!shape.has_digits || shape.point_or_exponent || expected.value < lowest ||
      expected.value > highest) {
    expected.outcome = Outcome::kFails;
  }
}

ExpectedNumber DecimalForm(std::string_view text, std::size_t at) {
  // Moves the shared position, so after the digits it rests on the next character that counts: the
  // mark in "12 %" is still found.
  auto pass_over = [&] {
    while (at < text.size() && PassedOverInDecimal(text[at])) ++at;
  };
  auto sign = [&] {
    pass_over();
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) return text[at++] == '-';
    return false;
  };
  Shape shape;
  const bool negative = sign();
  std::string digits;
  long long fraction_digits = 0;
  bool point = false;
  // Digits on both sides of the point go into one string, and a second point ends the number. 1.25
  // gives "125" with two fraction digits, later spelled 125e-2.
  for (;; ++at) {
    pass_over();
    if (at == text.size()) break;
    if (IsDigit(text[at])) {
      digits += text[at];
      if (point) ++fraction_digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long long exponent = 0;
  bool exponent_seen = false;
  if (at < text.size() && IsExponentLetter(text[at])) {
    exponent_seen = true;
    ++at;
    const bool negative_exponent = sign();
    for (;; ++at) {
      pass_over();
      if (at == text.size() || !IsDigit(text[at])) break;
      // Stops growing once it reaches 10^12, so a long run of exponent digits is consumed without
      // overflowing.
      if (exponent < 1000000000000LL) exponent = exponent * 10 + (text[at] - '0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  shape.has_digits = !digits.empty();
  shape.point_or_exponent = point || exponent_seen;

  ExpectedNumber expected;
  // Without a nonzero digit the value stays plain 0, whatever the sign or exponent; an empty text
  // also reads as 0.
  if (digits.find_first_not_of('0') != std::string::npos) {
    // Far beyond any digit count a fuzz input holds, so the clamp changes nothing.
    long long scale = exponent - fraction_digits;
    if (scale > 100000000) scale = 100000000;
    if (scale < -100000000) scale = -100000000;
    const std::string spelled = digits + "e" + std::to_string(scale);
    double magnitude = std::strtod(spelled.c_str(), nullptr);
    if (std::isinf(magnitude)) {
      expected.outcome = Outcome::kFails;
    } else {
      expected.value = negative ? -magnitude : magnitude;
      expected.zero_allowed = magnitude < DBL_MIN;
    }
  }
  ApplyTypeMark(text, at, shape, expected);
  return expected;
}

// After the ampersand: H for base 16, O or anything else for base 8, a sign,
// then the digits; nothing is passed over.
ExpectedNumber WholeNumberForm(std::string_view text, std::size_t at) {
  int base = 8;
  if (at < text.size() && (text[at] == 'h' || text[at] == 'H')) {
    base = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'o' || text[at] == 'O')) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  Shape shape;
  long double magnitude = 0;
  // The first character that is no digit of the base ends the number, so &18 reads as 1.
  for (int digit; at < text.size() && (digit = DigitOfBase(text[at], base)) >= 0; ++at) {
    magnitude = magnitude * base + digit;
    shape.has_digits = true;
  }
  ExpectedNumber expected;
  // The program sums the digits in a double, which is exact up to 2^53.
  if (magnitude >= 9007199254740992.0L) expected.relative_tolerance = 1e-12;
  const long double top = DBL_MAX;
  if (magnitude > top * (1 + 1e-12L)) {
    expected.outcome = Outcome::kFails;
    return expected;
  }
  // Within a relative 1e-12 of the largest double, rounding in the summing decides whether it
  // overflows, so both results are accepted.
  if (magnitude > top * (1 - 1e-12L)) expected.outcome = Outcome::kValueOrFails;
  long double value = negative ? -magnitude : magnitude;
  const bool ampersand_follows = at < text.size() && text[at] == '&';
  // Wraps as a signed 16-bit number: &HFFFF is 65535 - 65536 = -1, but &HFFFF& stays 65535. The
  // test uses the signed value, so &H-FFFF is not wrapped.
  if (value >= 32768 && value <= 65535 && !ampersand_follows) value -= 65536;
  expected.value = static_cast<double>(value);
  // A long double just above the largest double can become infinite in the cast; the expected
  // value must stay finite.
  if (std::isinf(expected.value)) expected.value = negative ? -DBL_MAX : DBL_MAX;
  ApplyTypeMark(text, at, shape, expected);
  return expected;
}

}  // namespace

ExpectedNumber ReferenceReadNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  // CR is not skipped before this test, so a CR ahead of the ampersand leads to DecimalForm, which
  // finds no digits before the mark and fails.
  if (at < text.size() && text[at] == '&') return WholeNumberForm(text, at + 1);
  return DecimalForm(text, at);
}

bool Matches(const ExpectedNumber& expected, double actual) {
  // kValueOrFails is treated like kValue from here on; accepting a thrown error is left to the
  // caller.
  if (expected.outcome == Outcome::kFails) return false;
  if (actual == 0 && std::signbit(actual)) return false;  // never a negative zero
  if (actual == expected.value) return true;
  if (expected.zero_allowed && actual == 0) return true;
  return expected.relative_tolerance > 0 &&
         std::fabs(actual - expected.value) <=
             expected.relative_tolerance * std::fabs(expected.value);
}

std::string ReferenceStrForm(double value, NumberKind kind) {
  std::size_t precision = 1000;  // whole numbers of the integer kind keep every digit
  if (kind == NumberKind::kSingle) {
    value = static_cast<float>(value);
    precision = 7;
  } else if (kind == NumberKind::kDouble) {
    precision = 16;
  } else {
    value = std::nearbyint(value);
  }
  // Negative zero is not below 0, so -0.4 rounded as an integer kind gives " 0".
  std::string text = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return text + "0";

  // printf gives the exact decimal expansion of a double when asked for
  // enough digits (no double needs more than 767 significant ones).
  char spelled[1100];
  std::snprintf(spelled, sizeof spelled, "%.900e", magnitude);
  const std::string expansion(spelled);
  const std::size_t e = expansion.find('e');
  std::string digits = expansion.substr(0, 1) + expansion.substr(2, e - 2);
  // The value is now 0.DIGITS times 10^before_point: 123.5 has digits "1235" and before_point 3,
  // and 0.05 has before_point -1.
  long long before_point = std::atoll(expansion.c_str() + e + 1) + 1;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const bool whole = magnitude == std::floor(magnitude);
  // Whole numbers that fit get back the zeros stripped above: 1500 is "15" plus two. The integer
  // kind always returns by here, as a double has at most 309 digits before the point.
  if (whole && before_point <= static_cast<long long>(precision)) {
    return text + digits + std::string(static_cast<std::size_t>(before_point) - digits.size(), '0');
  }

  if (digits.size() > precision) {
    // One digit settles the rounding because the expansion is exact. In single precision 1234567.5
    // becomes 1234568.
    const bool round_up = digits[precision] >= '5';
    digits.resize(precision);
    if (round_up) {
      std::size_t i = precision;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // The carry ran through every digit. The float nearest 1e-8 expands to 9.99999993...e-09, so
      // seven nines become 1 with zeros, and the point moves one place right.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++before_point;
      } else {
        ++digits[i - 1];
      }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  }

  const long long count = static_cast<long long>(digits.size());
  const long long p = static_cast<long long>(precision);
  // Fixed notation needs at most p digits before the point and at most p places after it. In
  // single precision 1e-7 takes seven places and prints as .0000001; 1e-8 would take eight and
  // prints as 1E-08.
  if (before_point <= p && count - before_point <= p) {
    if (before_point > 0) {
      const auto whole_part = static_cast<std::size_t>(before_point);
      if (count <= before_point)
        return text + digits + std::string(whole_part - digits.size(), '0');
      return text + digits.substr(0, whole_part) + "." + digits.substr(whole_part);
    }
    // No zero is written before the point: 0.05 gives " .05".
    return text + "." + std::string(static_cast<std::size_t>(-before_point), '0') + digits;
  }
  text += digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  text += kind == NumberKind::kSingle ? 'E' : 'D';
  const long long shown = before_point - 1;
  text += shown < 0 ? '-' : '+';
  std::string exponent_digits = std::to_string(shown < 0 ? -shown : shown);
  if (exponent_digits.size() < 2) exponent_digits.insert(0, "0");
  return text + exponent_digits;
}

std::int64_t ReferenceRoundToInt(double value) {
  // Ties go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
  return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace moldux::fuzzing
