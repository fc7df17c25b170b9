// The console screen's own duties: the reset sequence that a signal would
// write while colours are on, and the terminal's colours given back however
// the run ends.
#include "console/console_output.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/signal_cleanup_state.h"
#include "support/fake_console.h"

namespace moldux {
namespace {

std::string SignalReset() {
  std::size_t length = 0;
  const char* bytes = signal_cleanup::ConsoleReset(&length);
  return std::string(bytes, length);
}

TEST(ConsoleOutputTest, SignalResetIsArmedFromTheFirstColourUntilFinish) {
  testing::FakeConsole device({}, /*terminal=*/true);
  {
    ConsoleOutput console(device);
    console.WriteText("plain");
    EXPECT_EQ(SignalReset(), "");
    console.SetColours(kYellow, kRed);
    EXPECT_EQ(SignalReset(), "\x1b[0m");
    console.Finish();
    EXPECT_EQ(SignalReset(), "");
    EXPECT_TRUE(device.Written().ends_with("\x1b[0m"));
    EXPECT_EQ(device.FlushedScreens().back(), device.Written());
  }
  // Without colours (NO_COLOR, or no terminal) there is nothing to reset.
  for (bool terminal : {true, false}) {
    testing::FakeConsole plain({}, terminal, /*no_colour=*/terminal);
    ConsoleOutput console(plain);
    console.SetColours(kYellow, kRed);
    EXPECT_EQ(SignalReset(), "");
    console.Finish();
    EXPECT_EQ(plain.Written().find("\x1b[0m"), std::string::npos);
  }
}

TEST(ConsoleOutputTest, ColoursAreResetWhenAnExceptionEndsTheRun) {
  testing::FakeConsole device({}, /*terminal=*/true);
  try {
    ConsoleOutput console(device);
    console.SetColours(kLightGrey, kBlack);
    throw std::runtime_error("unexpected");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(device.Written().ends_with("\x1b[0m"));
  EXPECT_EQ(device.FlushedScreens().back(), device.Written());
  EXPECT_EQ(SignalReset(), "");
}

}  // namespace
}  // namespace moldux
