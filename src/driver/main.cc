// The program entry: the real console, folder and clock, handed to one run.
// On Windows the entry is wmain, so that the command line arrives as UTF-16
// and names outside the ANSI code page reach the run whole.
#include <exception>
#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "platform/signal_cleanup.h"
#include "platform/system.h"

namespace {

int RunProgram(const std::vector<std::string>& arguments) {
  moldux::InstallSignalCleanup();
  std::unique_ptr<moldux::ConsoleDevice> console = moldux::MakeSystemConsole();
  // RunMoldux puts the terminal's colours back before an exception leaves it.
  // What ends the program here (a SOURCE_DATE_EPOCH that the clock refuses)
  // goes to standard error, as a usage error does; the screens stay on
  // standard output.
  try {
    std::unique_ptr<moldux::FileSystem> files = moldux::MakeSystemFileSystem();
    std::unique_ptr<moldux::Clock> clock = moldux::MakeSystemClock();
    return moldux::RunMoldux(arguments, *console, *files, *clock, moldux::FindBesideProgram);
  } catch (const std::exception& error) {
    console->WriteError(std::string("moldux: ") + error.what() + "\n");
  } catch (...) {
    console->WriteError("moldux: unexpected failure\n");
  }
  return 1;
}

}  // namespace

// The standard streams are made safe before anything else.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  moldux::PreparePlatform();
  return RunProgram(moldux::CommandArguments(argc, argv));
}
#else
int main(int argc, char** argv) {
  moldux::PreparePlatform();
  return RunProgram(moldux::CommandArguments(argc, argv));
}
#endif
