/*
 * Turns SOURCE_DATE_EPOCH into a UTC clock reading: the variable is fetched, checked digit by
 * digit, and its seconds split into date and time of day. An unset or empty variable gives
 * nullopt, while a malformed one throws.
 */
#include "platform/fixed_moment.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace moldux {

SourceDateEpochError::SourceDateEpochError()
    : std::runtime_error("SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to " +
                         std::to_string(kLatestSourceDateEpoch)) {}

std::optional<long long> ParseSourceDateEpoch(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  long long seconds = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    // Signs, blanks and decimal points are refused here as well, so "-1" and " 5" throw.
    if (*p < '0' || *p > '9') throw SourceDateEpochError();
    seconds = seconds * 10 + (*p - '0');
    // Checked at every digit, so the sum never grows past the limit.
    if (seconds > kLatestSourceDateEpoch) throw SourceDateEpochError();
  }
  return seconds;
}

std::optional<long long> SourceDateEpoch() {
  return ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"));
}

ClockReading UtcReading(long long seconds) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds(seconds)};
  // For 90061 seconds the day is 1970-01-02, and the remaining 3661 seconds give 01:01:01.
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{moment - day};
  // hundredths keeps its default of 0, as the input has whole seconds only.
  ClockReading reading;
  reading.year = static_cast<int>(date.year());
  reading.month = static_cast<int>(static_cast<unsigned>(date.month()));
  reading.day = static_cast<int>(static_cast<unsigned>(date.day()));
  reading.hour = static_cast<int>(time.hours().count());
  reading.minute = static_cast<int>(time.minutes().count());
  reading.second = static_cast<int>(time.seconds().count());
  return reading;
}

}  // namespace moldux
