// A clock for tests that always reads the same moment, or a list of moments.
#ifndef MOLDUX_TESTS_SUPPORT_FAKE_CLOCK_H_
#define MOLDUX_TESTS_SUPPORT_FAKE_CLOCK_H_

#include "platform/clock.h"

namespace moldux::testing {

class FakeClock : public Clock {
 public:
  explicit FakeClock(ClockReading reading = Default()) : reading_(reading) {}
  ClockReading Now() override {
    ++reads_;
    return reading_;
  }
  void Set(ClockReading reading) { reading_ = reading; }
  int Reads() const { return reads_; }

  // 21 December 2011, 14:05:09.
  static ClockReading Default() { return ClockReading{2011, 12, 21, 14, 5, 9, 0}; }

 private:
  ClockReading reading_;
  int reads_ = 0;
};

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_FAKE_CLOCK_H_
