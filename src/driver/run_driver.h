// One run of MOLDUX, from the command line to the end steps: the prompt for
// the project name, reading and checking the definition, writing every
// generated file in a fixed order, the summary, and the closing steps that
// decide whether the reference file stays.
#ifndef MOLDUX_DRIVER_RUN_DRIVER_H_
#define MOLDUX_DRIVER_RUN_DRIVER_H_

#include <string>
#include <vector>

#include "driver/command_line.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/file_system.h"

namespace moldux {

// Runs once with the given command-line arguments (those after the program
// name) and returns the exit status: 0 for a completed run, the usage screen,
// an empty project name, --help and --version; 1 when the run ended with an
// error line; 2 (kUsageErrorStatus) when the options could not be read, after
// one line on standard error and nothing else read or written. With --check
// the episode is judged instead (CheckEpisode) and its report written as
// plain text, with status 1 when it holds an error and 0 otherwise.
// `find_beside_program` lets --help name the installed README.
int RunMoldux(const std::vector<std::string>& arguments, ConsoleDevice& console, FileSystem& files,
              Clock& clock, FindBesideProgramFunction find_beside_program = nullptr);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_RUN_DRIVER_H_
