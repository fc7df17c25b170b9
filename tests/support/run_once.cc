/*
 * Carries out one complete RunMoldux call with a console and clock made afresh for it, so
 * successive runs share the file system passed in but no console or clock state.
 */
#include "support/run_once.h"

#include "driver/run_driver.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"

namespace moldux::testing {

RunOutcome RunOnce(FileSystem& files, std::vector<std::string> typed,
                   std::vector<std::string> arguments) {
  FakeConsole console(std::move(typed));
  FakeClock clock;
  const int status = RunMoldux(arguments, console, files, clock);
  return {status, console.Written(), console.Reads()};
}

std::string ErrorMessage(const RunOutcome& outcome) {
  const std::string prefix = " <<< ERROR >>> ";
  std::size_t at = outcome.console.find(prefix);
  if (at == std::string::npos) return "";
  at += prefix.size();
  // Without a line end, find gives npos and the huge count makes substr run to the end of the
  // text.
  return outcome.console.substr(at, outcome.console.find('\n', at) - at);
}

}  // namespace moldux::testing
