// The seven comment lines at the top of the episode INI, the reference file
// and the three launch scripts: the tool, its maker, and when the file was
// written.
#ifndef MOLDUX_OUTPUT_BANNER_H_
#define MOLDUX_OUTPUT_BANNER_H_

#include <string>

#include "output/text_output.h"
#include "platform/clock.h"

namespace moldux {

enum class BannerStyle {
  kSemicolon,    // ";" comments, for INI and text files
  kDoubleColon,  // "::" comments, for batch files
};

// The date as MM-DD-YYYY.
std::string BannerDateText(const ClockReading& reading);

// The time as HH:MM:SS on the 24-hour clock, the seconds rounded from the
// hundredths; the carry runs into minutes and hours but never into the date,
// so the last half second of a day shows 24:00:00.
std::string BannerTimeText(const ClockReading& reading);

// Writes the banner to a file just created; the clock is read once, for this
// banner alone.
void WriteBanner(BannerStyle style, TextOutput& output, Clock& clock);

}  // namespace moldux

#endif  // MOLDUX_OUTPUT_BANNER_H_
