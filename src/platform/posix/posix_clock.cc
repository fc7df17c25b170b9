// The local clock of a POSIX system, with the SOURCE_DATE_EPOCH override.
#include <time.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/fixed_moment.h"
#include "platform/system.h"

namespace moldux {

namespace {

ClockReading FromCalendar(const tm& calendar, int hundredths) {
  ClockReading reading;
  // tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 reads as January
  // 2025.
  reading.year = calendar.tm_year + 1900;
  reading.month = calendar.tm_mon + 1;
  reading.day = calendar.tm_mday;
  reading.hour = calendar.tm_hour;
  reading.minute = calendar.tm_min;
  // tm_sec can be 60 in a leap second; it is held at 59 so that the seconds stay within 0 to 59.
  reading.second = calendar.tm_sec > 59 ? 59 : calendar.tm_sec;
  reading.hundredths = hundredths;
  return reading;
}

class PosixClock : public Clock {
 public:
  explicit PosixClock(std::optional<long long> fixed) : fixed_(fixed) {}

  ClockReading Now() override {
    if (fixed_) return UtcReading(*fixed_);
    tm calendar{};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    localtime_r(&now.tv_sec, &calendar);
    // tv_nsec stays below 1,000,000,000, so the quotient is 0 to 99, rounded down: 987,654,321
    // gives 98.
    return FromCalendar(calendar, static_cast<int>(now.tv_nsec / 10'000'000));
  }

 private:
  const std::optional<long long> fixed_;  // the SOURCE_DATE_EPOCH moment
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<PosixClock>(SourceDateEpoch()); }

}  // namespace moldux
