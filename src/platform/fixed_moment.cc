#include "platform/fixed_moment.h"

#include <chrono>
#include <cstdlib>

namespace moldux {

std::optional<long long> SourceDateEpoch() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return std::nullopt;
  long long seconds = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    // Beyond some 30 000 years the calendar is of no use to a banner.
    if (*p < '0' || *p > '9' || seconds > 1'000'000'000'000LL) return std::nullopt;
    seconds = seconds * 10 + (*p - '0');
  }
  return seconds;
}

ClockReading UtcReading(long long seconds) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds(seconds)};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{moment - day};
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
