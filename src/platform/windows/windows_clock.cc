// The local clock of Windows, with the SOURCE_DATE_EPOCH override.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/system.h"

namespace moldux {

namespace {

// SOURCE_DATE_EPOCH as whole seconds, when it is set to digits alone.
std::optional<long long> FixedMoment() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return std::nullopt;
  long long seconds = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || seconds > 1'000'000'000'000LL) return std::nullopt;
    seconds = seconds * 10 + (*p - '0');
  }
  return seconds;
}

// The moment `count` seconds after 1970-01-01 00:00:00 UTC, as a UTC reading.
ClockReading FromUnixSeconds(long long count) {
  using namespace std::chrono;
  sys_seconds moment{seconds(count)};
  sys_days day = floor<days>(moment);
  year_month_day date{day};
  hh_mm_ss<seconds> time{moment - day};
  ClockReading reading;
  reading.year = static_cast<int>(date.year());
  reading.month = static_cast<int>(static_cast<unsigned>(date.month()));
  reading.day = static_cast<int>(static_cast<unsigned>(date.day()));
  reading.hour = static_cast<int>(time.hours().count());
  reading.minute = static_cast<int>(time.minutes().count());
  reading.second = static_cast<int>(time.seconds().count());
  return reading;
}

class WindowsClock : public Clock {
 public:
  ClockReading Now() override {
    if (std::optional<long long> fixed = FixedMoment()) return FromUnixSeconds(*fixed);
    SYSTEMTIME now;
    GetLocalTime(&now);
    ClockReading reading;
    reading.year = now.wYear;
    reading.month = now.wMonth;
    reading.day = now.wDay;
    reading.hour = now.wHour;
    reading.minute = now.wMinute;
    reading.second = now.wSecond;
    reading.hundredths = now.wMilliseconds / 10;
    return reading;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<WindowsClock>(); }

}  // namespace moldux
