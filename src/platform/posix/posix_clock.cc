// The local clock of a POSIX system, with the SOURCE_DATE_EPOCH override.
#include <time.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/system.h"

namespace moldux {

namespace {

// SOURCE_DATE_EPOCH as whole seconds, when it is set to digits alone.
std::optional<time_t> FixedMoment() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return std::nullopt;
  long long seconds = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || seconds > 1'000'000'000'000LL) return std::nullopt;
    seconds = seconds * 10 + (*p - '0');
  }
  return static_cast<time_t>(seconds);
}

ClockReading FromCalendar(const tm& calendar, int hundredths) {
  ClockReading reading;
  reading.year = calendar.tm_year + 1900;
  reading.month = calendar.tm_mon + 1;
  reading.day = calendar.tm_mday;
  reading.hour = calendar.tm_hour;
  reading.minute = calendar.tm_min;
  reading.second = calendar.tm_sec > 59 ? 59 : calendar.tm_sec;
  reading.hundredths = hundredths;
  return reading;
}

class PosixClock : public Clock {
 public:
  ClockReading Now() override {
    tm calendar{};
    if (std::optional<time_t> fixed = FixedMoment()) {
      gmtime_r(&*fixed, &calendar);
      return FromCalendar(calendar, 0);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    localtime_r(&now.tv_sec, &calendar);
    return FromCalendar(calendar, static_cast<int>(now.tv_nsec / 10'000'000));
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<PosixClock>(); }

}  // namespace moldux
