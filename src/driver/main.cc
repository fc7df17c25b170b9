// The program entry: the real console, folder and clock, handed to one run.
#include <exception>
#include <string>

#include "driver/run_driver.h"
#include "platform/signal_cleanup.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  moldux::PreparePlatform();
  moldux::InstallSignalCleanup();
  std::unique_ptr<moldux::ConsoleDevice> console = moldux::MakeSystemConsole();
  try {
    std::unique_ptr<moldux::FileSystem> files = moldux::MakeSystemFileSystem();
    std::unique_ptr<moldux::Clock> clock = moldux::MakeSystemClock();
    return moldux::RunMoldux(moldux::CommandArguments(argc, argv), *console, *files, *clock,
                             moldux::FindBesideProgram);
  } catch (const std::exception& error) {
    console->Write(std::string("moldux: ") + error.what() + "\n");
    return 1;
  }
}
