/*
 * Turns numbers into text and changes ASCII letter case, keeping no state between calls. StrForm
 * does the number work: it narrows the value to its kind, writes whole numbers that fit directly,
 * and takes the others through ExactDigits, rounding that digit string itself before it chooses
 * fixed or exponent notation. ShownNumber and PrintForm reuse its result and change only the
 * blanks around it.
 */
#include "base/number_forms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace moldux {

namespace {

int SignificantDigits(NumberKind kind) {
  switch (kind) {
    case NumberKind::kInteger:
      // A placeholder: StrForm writes a kInteger value whole before it uses the precision.
      return 0;
    case NumberKind::kSingle:
      return 7;
    case NumberKind::kDouble:
      return 16;
  }
  return 16;
}

// The decimal digits of a whole number below 2^64 or so, exactly.
std::string WholeDigits(double magnitude) {
  char buffer[400];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr);
}

// The exact decimal expansion of `magnitude` (> 0) as significant digits and
// the count of digits before the decimal point.
void ExactDigits(double magnitude, std::string& digits, int& before_point) {
  // A double's exact expansion has fewer than 770 significant digits, so this
  // precision never rounds.
  char buffer[900];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 800);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::size_t e = text.find('e');
  digits.assign(1, text[0]);
  if (e > 2) digits.append(text.substr(2, e - 2));
  int exponent = 0;
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  before_point = exponent + 1;
}

std::string TwoOrMoreDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string StrForm(double value, NumberKind kind) {
  if (kind == NumberKind::kSingle) value = static_cast<float>(value);
  if (kind == NumberKind::kInteger) value = static_cast<double>(RoundToInt(value));
  // Taken after the rounding, so -0.5 as kInteger gives a blank, not a minus.
  std::string text = value < 0 ? "-" : " ";
  double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) return text + "0";

  const int precision = SignificantDigits(kind);
  // The limit is exclusive: as kSingle, 9999999 is written whole but 10000000 goes on to become
  // 1E+07.
  if (kind == NumberKind::kInteger ||
      (magnitude == std::floor(magnitude) && magnitude < std::pow(10.0, precision))) {
    return text + WholeDigits(magnitude);
  }

  std::string digits;
  int before_point = 0;
  ExactDigits(magnitude, digits, before_point);
  if (static_cast<int>(digits.size()) > precision) {
    bool round_up = digits[static_cast<std::size_t>(precision)] >= '5';
    digits.resize(static_cast<std::size_t>(precision));
    if (round_up) {
      int i = precision - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        // Every kept digit was 9, so the value becomes the next power of ten. As kSingle, 1E-8 is
        // held as about 9.99999994E-9: seven nines turn into 1 and zeros, and before_point goes
        // from -8 to -7.
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++before_point;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const int count = static_cast<int>(digits.size());
  // Fixed notation needs at most precision digits on each side of the point, leading zeros
  // included: as kSingle, 1E-7 takes seven and gives .0000001, while 1E-8 would take eight and
  // gives 1E-08.
  if (before_point <= precision && count - before_point <= precision) {
    const auto point = static_cast<std::size_t>(before_point > 0 ? before_point : 0);
    if (before_point <= 0) {
      text.push_back('.');
      text.append(static_cast<std::size_t>(-before_point), '0');
      text.append(digits);
    } else if (count <= before_point) {
      // Rounding can leave no fraction: 1000000.0625 as kSingle keeps the digit 1, and six zeros
      // restore its place.
      text.append(digits);
      text.append(point - digits.size(), '0');
    } else {
      text.append(digits, 0, point);
      text.push_back('.');
      text.append(digits, point, std::string::npos);
    }
    return text;
  }

  text.push_back(digits[0]);
  if (count > 1) {
    text.push_back('.');
    text.append(digits, 1, std::string::npos);
  }
  text += kind == NumberKind::kSingle ? 'E' : 'D';
  int exponent = before_point - 1;
  text += exponent < 0 ? '-' : '+';
  text += TwoOrMoreDigits(exponent < 0 ? -exponent : exponent);
  return text;
}

std::string WithoutSignBlank(std::string text) {
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string ShownNumber(double value) {
  return WithoutSignBlank(StrForm(value, NumberKind::kDouble));
}

std::string PrintForm(double value, NumberKind kind) { return StrForm(value, kind) + " "; }

std::int64_t RoundToInt(double value) {
  if (!std::isfinite(value)) return 0;
  double nearest = std::floor(value);
  double rest = value - nearest;
  // fmod gives -1 for a negative odd floor, hence the test against 0: -2.5 has floor -3 and goes
  // up to -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(nearest, 2.0) != 0)) nearest += 1;
  // Clamped a little inside the 64-bit limits, as casting an out-of-range double is undefined.
  if (nearest >= 9.2e18) return INT64_MAX;
  if (nearest <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(nearest);
}

std::string ToUpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Plain ranges, unlike std::toupper, do not depend on the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return result;
}

std::string ToLowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return result;
}

bool HasUpperAscii(std::string_view text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

}  // namespace moldux
