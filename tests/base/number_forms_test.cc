/*
 * Pins the exact text of numbers in three kinds, the rounding of halves to whole numbers and the
 * change of letter case, by calling the functions directly on literal inputs. Expected texts
 * include the leading sign position, so one blank too many or too few fails.
 */
#include "base/number_forms.h"

#include <gtest/gtest.h>

namespace moldux {
namespace {

struct StrCase {
  double value;
  NumberKind kind;
  const char* text;
};

TEST(StrFormTest, WritesSignPositionThenDigits) {
  // The first position holds a minus sign or a blank, and a fraction below one has no zero before
  // its point. As a single, 12345678 needs eight digits, so it is rounded to seven and written
  // 1.234568E+07; 9999999.6 rounds up to eight digits and becomes 1E+07. Doubles mark the exponent
  // with D.
  const StrCase cases[] = {
      {3, NumberKind::kSingle, " 3"},
      {-1, NumberKind::kSingle, "-1"},
      {0, NumberKind::kSingle, " 0"},
      {25, NumberKind::kSingle, " 25"},
      {10, NumberKind::kSingle, " 10"},
      {0.5, NumberKind::kSingle, " .5"},
      {1234567, NumberKind::kSingle, " 1234567"},
      {12345678, NumberKind::kSingle, " 1.234568E+07"},
      {0.0001234, NumberKind::kDouble, " .0001234"},
      {0.00001234, NumberKind::kSingle, " 1.234E-05"},
      {0.05, NumberKind::kDouble, " .05"},
      {-2.5, NumberKind::kDouble, "-2.5"},
      {9999999.6, NumberKind::kSingle, " 1E+07"},
      {1e16, NumberKind::kDouble, " 1D+16"},
      {9007199254740991.0, NumberKind::kDouble, " 9007199254740991"},
      {1e300, NumberKind::kDouble, " 1D+300"},
      {1.5e-300, NumberKind::kDouble, " 1.5D-300"},
      {0.1, NumberKind::kDouble, " .1"},
      {0.1, NumberKind::kSingle, " .1"},
      {100.25, NumberKind::kDouble, " 100.25"},
      {123456789, NumberKind::kInteger, " 123456789"},
      {-32768, NumberKind::kInteger, "-32768"},
  };
  for (const StrCase& c : cases) {
    EXPECT_EQ(StrForm(c.value, c.kind), c.text) << c.value;
  }
}

TEST(StrFormTest, PrintFormAddsOneBlank) {
  EXPECT_EQ(PrintForm(0, NumberKind::kSingle), " 0 ");
  EXPECT_EQ(PrintForm(-1, NumberKind::kSingle), "-1 ");
  EXPECT_EQ(StrForm(10, NumberKind::kSingle).substr(1), "10");
}

TEST(RoundToIntTest, HalvesGoToTheEvenNeighbour) {
  // A tie goes to the even side whatever the sign: 24.5 gives 24, 15.5 gives 16 and -32768.5 gives
  // -32768.
  const std::pair<double, std::int64_t> cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},        {3.5, 4},         {4.5, 4},           {15.5, 16},
      {-2.5, -2}, {-0.5, 0},  {0.49, 0},       {0.51, 1},        {-1.5, -2},         {24.5, 24},
      {2.0, 2},   {-3.7, -4}, {1e7, 10000000}, {32767.4, 32767}, {-32768.5, -32768},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(RoundToInt(value), expected) << value;
}

TEST(LetterCaseTest, ChangesAsciiLettersOnly) {
  EXPECT_EQ(ToUpperAscii("e1m1.map"), "E1M1.MAP");
  EXPECT_EQ(ToLowerAscii("[MAP] E1M1"), "[map] e1m1");
  EXPECT_EQ(ToUpperAscii("\xe9z"), "\xe9Z");
  EXPECT_EQ(ToLowerAscii("0-9,;:!?"), "0-9,;:!?");
  // '@' and '[' stand just before A and just after Z, so a range bound off by one would turn one
  // of them into '`' or '{'.
  EXPECT_EQ(ToLowerAscii("@[`{"), "@[`{");
}

}  // namespace
}  // namespace moldux
