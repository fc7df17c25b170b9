// The local clock of Windows, with the SOURCE_DATE_EPOCH override.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/fixed_moment.h"
#include "platform/system.h"

namespace moldux {

namespace {

// Holds nothing but the optional fixed moment, and that is const, so one clock never switches
// between fixed and local time.
class WindowsClock : public Clock {
 public:
  explicit WindowsClock(std::optional<long long> fixed) : fixed_(fixed) {}

  ClockReading Now() override {
    // A fixed moment is broken down in UTC, so the reading does not depend on the time zone of the
    // machine.
    if (fixed_) return UtcReading(*fixed_);
    SYSTEMTIME now;
    GetLocalTime(&now);
    ClockReading reading;
    reading.year = now.wYear;
    reading.month = now.wMonth;
    reading.day = now.wDay;
    reading.hour = now.wHour;
    reading.minute = now.wMinute;
    reading.second = now.wSecond;
    // The division drops the last digit: 987 milliseconds give 98, and the result stays within 0
    // to 99.
    reading.hundredths = now.wMilliseconds / 10;
    return reading;
  }

 private:
  const std::optional<long long> fixed_;  // the SOURCE_DATE_EPOCH moment
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  return std::make_unique<WindowsClock>(SourceDateEpoch());
}

}  // namespace moldux
