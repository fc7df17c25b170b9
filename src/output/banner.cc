/*
 * Builds the comment block that heads a generated file, with every line starting with the marker
 * of the chosen style. The date and time come from a single clock reading, so both describe the
 * same moment.
 */
#include "output/banner.h"

#include <string>

namespace moldux {

namespace {

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string BannerDateText(const ClockReading& reading) {
  std::string year = std::to_string(reading.year);
  if (year.size() < 4) year = std::string(4 - year.size(), '0') + year;
  return TwoDigits(reading.month) + "-" + TwoDigits(reading.day) + "-" + year;
}

std::string BannerTimeText(const ClockReading& reading) {
  // Rounding is done on the total seconds so that a carry reaches minutes and hours: 12:59:59 with
  // 50 hundredths is 46799 + 1 = 46800, shown as 13:00:00.
  int seconds = reading.hour * 3600 + reading.minute * 60 + reading.second;
  if (reading.hundredths >= 50) ++seconds;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

void WriteBanner(BannerStyle style, TextOutput& output, Clock& clock) {
  const std::string prefix = style == BannerStyle::kSemicolon ? ";" : "::";
  const std::string rule = prefix + std::string(42, '=');
  output.WriteLine(rule);
  output.WriteLine(prefix + "  This file was created with MOLDUX v1.0");
  output.WriteLine(prefix + "     The Quorvel for Blood");
  output.WriteLine(prefix + "     by KLOSTAVIN");
  output.WriteLine(prefix);
  const ClockReading now = clock.Now();
  output.WriteLine(prefix + "            " + BannerDateText(now) + " " + BannerTimeText(now));
  output.WriteLine(rule);
}

}  // namespace moldux
