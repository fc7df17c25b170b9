#include "definition/number_rule.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace moldux {

namespace {

// Exponents beyond this many decimal places are out of a double's range
// whatever the digits (a double ends near 1E+308 and 5E-324).
constexpr std::int64_t kBeyondDoubleOrder = 400;
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

// What a type mark needs to know about the number before it.
struct ReadOutcome {
  double value = 0;
  bool has_digits = false;
  bool has_point_or_exponent = false;
};

bool IsSkippedInDecimal(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int base) {
  int value = base;  // not a digit
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

[[noreturn]] void BeyondDouble() { throw NumberError("number beyond the range of a double"); }

// The value of the decimal digits `digits` with the decimal point after the
// first `whole_digits` of them, times ten to `exponent`.
double DecimalValue(const std::string& digits, std::size_t whole_digits, std::int64_t exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::size_t last = digits.find_last_not_of('0');
  // The order of magnitude of the leading digit: the value lies in [10^order, 10^(order+1)).
  const std::int64_t order =
      static_cast<std::int64_t>(whole_digits) - static_cast<std::int64_t>(first) - 1 + exponent;
  if (order > kBeyondDoubleOrder) BeyondDouble();
  if (order < -kBeyondDoubleOrder) return 0;
  // Rewritten as d.ddd E order, which from_chars reads in any locale.
  std::string scientific(1, digits[first]);
  if (last > first) {
    scientific += '.';
    scientific.append(digits, first + 1, last - first);
  }
  scientific += 'e';
  scientific += std::to_string(order);
  double value = 0;
  const auto result =
      std::from_chars(scientific.data(), scientific.data() + scientific.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (order > 0) BeyondDouble();
    return 0;  // too small for a double: it reads as zero
  }
  return value;
}

// Sign, digits with at most one point, then an optional E or D exponent;
// blanks, TABs, LFs and CRs are passed over wherever they stand.
ReadOutcome ReadDecimalForm(std::string_view text, std::size_t& at) {
  auto skip = [&] {
    while (at < text.size() && IsSkippedInDecimal(text[at])) ++at;
  };
  auto take_sign = [&] {
    skip();
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) return text[at++] == '-';
    return false;
  };
  ReadOutcome outcome;
  const bool negative = take_sign();
  std::string digits;
  std::size_t whole_digits = 0;
  bool point = false;
  for (;;) {
    skip();
    if (at == text.size()) break;
    const char c = text[at];
    if (IsDecimalDigit(c)) {
      digits += c;
      if (!point) ++whole_digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++at;
  }
  std::int64_t exponent = 0;
  bool has_exponent = false;
  if (at < text.size()) {
    const char letter = text[at];
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
      has_exponent = true;
      ++at;
      const bool negative_exponent = take_sign();
      for (;;) {
        skip();
        if (at == text.size() || !IsDecimalDigit(text[at])) break;
        if (exponent < kExponentCap) exponent = exponent * 10 + (text[at] - '0');
        ++at;
      }
      if (negative_exponent) exponent = -exponent;
    }
  }
  outcome.has_digits = !digits.empty();
  outcome.has_point_or_exponent = point || has_exponent;
  const double magnitude = DecimalValue(digits, whole_digits, exponent);
  outcome.value = negative ? -magnitude : magnitude;
  return outcome;
}

// After an ampersand: &H hex, &O or & alone octal, an optional sign, then the
// digits of the base. Nothing is passed over. A 16-bit value of 32768 or more
// wraps to negative unless an ampersand follows the digits.
ReadOutcome ReadWholeNumberForm(std::string_view text, std::size_t& at) {
  int base = 8;
  if (at < text.size() && (text[at] == 'h' || text[at] == 'H')) {
    base = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'o' || text[at] == 'O')) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  ReadOutcome outcome;
  double magnitude = 0;
  for (int digit; at < text.size() && (digit = DigitValue(text[at], base)) >= 0; ++at) {
    magnitude = magnitude * base + digit;
    outcome.has_digits = true;
  }
  if (std::isinf(magnitude)) BeyondDouble();
  outcome.value = negative ? -magnitude : magnitude;
  const bool ampersand_follows = at < text.size() && text[at] == '&';
  if (outcome.value >= 32768 && outcome.value <= 65535 && !ampersand_follows) {
    outcome.value -= 65536;
  }
  return outcome;
}

// A % or & where the number ends demands a whole number of its size.
void CheckTypeMark(const ReadOutcome& outcome, char mark) {
  double lowest = 0;
  double highest = 0;
  if (mark == '%') {
    lowest = -32768.0;
    highest = 32767.0;
  } else if (mark == '&') {
    lowest = -2147483648.0;
    highest = 2147483647.0;
  } else {
    return;  // any other character only ends the number
  }
  if (!outcome.has_digits || outcome.has_point_or_exponent) {
    throw NumberError("type mark after a number that is not whole");
  }
  if (outcome.value < lowest || outcome.value > highest) {
    throw NumberError("number too large for its type mark");
  }
}

}  // namespace

double ReadNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  ReadOutcome outcome;
  if (at < text.size() && text[at] == '&') {
    ++at;
    outcome = ReadWholeNumberForm(text, at);
  } else {
    outcome = ReadDecimalForm(text, at);
  }
  CheckTypeMark(outcome, at < text.size() ? text[at] : '\0');
  return outcome.value == 0 ? 0.0 : outcome.value;  // never a negative zero
}

}  // namespace moldux
