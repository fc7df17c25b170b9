#include "definition/number_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace moldux {
namespace {

using namespace std::string_literals;

struct NumberCase {
  std::string text;
  double value;
};

const NumberCase kDecimalCases[] = {
    {"12000", 12000},
    {"11999", 11999},
    {"1.2e4", 12000},
    {"1.2E+4", 12000},
    {"12d3", 12000},
    {"125D-2", 1.25},
    {"-1200", -1200},
    {"+7", 7},
    {".5", 0.5},
    {"5.", 5},
    {"0.25", 0.25},
    {"007", 7},
    {"", 0},
    {"abcde", 0},
    {"-", 0},
    {".", 0},
    {"-0", 0},
    // Blanks, TABs, LFs and CRs are passed over wherever they stand.
    {"1 2000", 12000},
    {" \t\n\r1\r\n2 . 5 e 1", 125},
    {"- 5", -5},
    {"1e - 2", 0.01},
    // The first character that cannot continue the number ends it.
    {"2e4xy", 20000},
    {"1.2.3", 1.2},
    {"12-3", 12},
    {"3+4", 3},
    {"1e", 1},
    {"1e+", 1},
    {"1ee5", 1},
    {"7#", 7},
    {"7!", 7},
    {"1,5", 1},
    {"&", 0},  // whole-number form without digits: 0, and & ends it
    // Far beyond the digits of a double, still in its range.
    {"123456789012345678901234567890", 1.2345678901234568e29},
    {"0.000000000000000000000000000000000000000001e42", 1},
    {"1e-400", 0},  // too small for a double: zero, not a failure
    {"1.7976931348623157e308", 1.7976931348623157e308},
    // Type marks that suit the number.
    {"32767%", 32767},
    {"-32768%", -32768},
    {"2147483647&", 2147483647},
    {"-2147483648&", -2147483648.0},
    {"12 %", 12},
};

const NumberCase kWholeNumberCases[] = {
    {"&H10", 16},       {"&hff", 255},      {"&HfF", 255},
    {"&O17", 15},       {"&o17", 15},       {"&17", 15},
    {"&18", 1},  // 8 is not an octal digit
    {"  \t\n&H10", 16}, {"&H-10", -16},     {"&-7", -7},
    {"&+7", 7},         {"&H", 0},          {"&Hg", 0},
    {"&H 10", 0},  // nothing is passed over in this form
    {"&H7FFF", 32767},  {"&H8000", -32768}, {"&HFFFF", -1},
    {"&O177777", -1},   {"&H10000", 65536},  // only 16-bit values wrap
    {"&H8000&", 32768},                      // an ampersand after the digits keeps the value
    {"&HFFFF&", 65535}, {"&HFFFF%", -1},    {"&H1.5", 1},
    {"&H1E2", 482},  // E is a digit in base 16, not an exponent
};

TEST(NumberRuleTest, DecimalForm) {
  for (const NumberCase& c : kDecimalCases) {
    EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberRuleTest, WholeNumberForm) {
  for (const NumberCase& c : kWholeNumberCases) {
    EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberRuleTest, NeverANegativeZero) {
  for (const char* text : {"-0", "-", "-0.0e5", "&H-0", "-1e-400"}) {
    EXPECT_FALSE(std::signbit(ReadNumber(text))) << text;
  }
}

TEST(NumberRuleTest, RefusedNumbers) {
  const std::string refused[] = {
      // Beyond the range of a double.
      "1e400",
      "-1.8e308",
      "1e99999999999999999999999",
      "&H" + std::string(300, 'F'),
      // A type mark that does not suit the number before it.
      "%",
      "&%",
      "&H%",
      "-%",
      "1.5%",
      "1.%",
      "1e2%",
      "32768%",
      "-32769%",
      "&H10000%",
      "&&",  // no digits before the mark
      "1.5&",
      "1d0&",
      "2147483648&",
      "&HFFFFFFFF&",
      "e5%",
  };
  for (const std::string& text : refused) {
    EXPECT_THROW(ReadNumber(text), NumberError) << '"' << text << '"';
  }
  EXPECT_THROW(ReadNumber("\r&H10"), NumberError);  // a CR starts the decimal form
}

TEST(NumberRuleTest, ReadsOnlyTheTextGiven) {
  const std::string digits = "12345";
  EXPECT_DOUBLE_EQ(ReadNumber(std::string_view(digits).substr(0, 3)), 123);
  EXPECT_DOUBLE_EQ(ReadNumber("12\0"
                              "34"s),
                   12);
}

}  // namespace
}  // namespace moldux
