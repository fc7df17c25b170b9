// The local date and time of day, as the banners of generated files show it.
#ifndef MOLDUX_PLATFORM_CLOCK_H_
#define MOLDUX_PLATFORM_CLOCK_H_

namespace moldux {

struct ClockReading {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
  int hundredths = 0;  // 0 to 99
};

class Clock {
 public:
  virtual ~Clock() = default;

  // Reads the clock now. Each call reads it anew.
  virtual ClockReading Now() = 0;
};

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_CLOCK_H_
