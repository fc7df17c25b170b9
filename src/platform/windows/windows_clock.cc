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

class WindowsClock : public Clock {
 public:
  ClockReading Now() override {
    if (std::optional<long long> fixed = SourceDateEpoch()) return UtcReading(*fixed);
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
