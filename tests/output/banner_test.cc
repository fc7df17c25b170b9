/*
 * Checks the banner put at the top of written files: how a clock reading becomes its time and
 * date, and the full text in both comment styles. The time and date functions are called directly
 * with fixed readings, the whole banner through BannerOf and a fake clock.
 */
#include "output/banner.h"

#include <gtest/gtest.h>

#include "output/file_text_output.h"
#include "support/expected_banner.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

TEST(BannerTimeTest, SecondsAreRoundedFromHundredthsWithCarry) {
  struct Case {
    ClockReading reading;
    const char* time;
  } cases[] = {
      {{2011, 12, 21, 9, 7, 5, 49}, "09:07:05"},   {{2011, 12, 21, 9, 7, 5, 50}, "09:07:06"},
      {{2011, 12, 21, 9, 59, 59, 50}, "10:00:00"}, {{2011, 12, 21, 23, 59, 59, 50}, "24:00:00"},
      {{2011, 12, 21, 0, 0, 0, 0}, "00:00:00"},
  };
  // Rounding carries into minutes and hours but stops there, so half a second before midnight
  // gives 24:00:00.
  for (const Case& c : cases) EXPECT_EQ(BannerTimeText(c.reading), c.time);
  // The date ignores the rounding and stays on the day of the reading.
  EXPECT_EQ(BannerDateText({2011, 12, 21, 23, 59, 59, 99}), "12-21-2011");
  EXPECT_EQ(BannerDateText({2011, 3, 5, 0, 0, 0, 0}), "03-05-2011");
}

// The caller owns the clock, so its reads add up over several banners.
std::string BannerOf(BannerStyle style, testing::FakeClock& clock) {
  testing::MemoryFileSystem files;
  FileTextOutput out(files, "B");
  WriteBanner(style, out, clock);
  return out.Text();
}

TEST(BannerTest, BothStylesCarryTheSameSevenLines) {
  testing::FakeClock clock;
  EXPECT_EQ(BannerOf(BannerStyle::kSemicolon, clock),
            ";==========================================\r\n"
            ";  This file was created with MOLDUX v1.0\r\n"
            ";     The Quorvel for Blood\r\n"
            ";     by KLOSTAVIN\r\n"
            ";\r\n"
            ";            12-21-2011 14:05:09\r\n"
            ";==========================================\r\n");
  EXPECT_EQ(BannerOf(BannerStyle::kDoubleColon, clock), testing::ExpectedBanner("::"));
  EXPECT_EQ(clock.Reads(), 2);  // each banner reads the clock anew
}

}  // namespace
}  // namespace moldux
