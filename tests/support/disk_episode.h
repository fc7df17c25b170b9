// An episode on the real disk that makes a run write every generated file
// (two maps with quote files, art and a sound), and whole runs of it in its
// folder: the fixture of the tests of what a run does to the files around it.
#ifndef MOLDUX_TESTS_SUPPORT_DISK_EPISODE_H_
#define MOLDUX_TESTS_SUPPORT_DISK_EPISODE_H_

#include <map>
#include <string>
#include <vector>

#include "support/run_once.h"
#include "support/temp_folder.h"

namespace moldux::testing {

// The files a run of the episode writes for the project name "abc", in the
// order it creates them.
inline const std::vector<std::string> kGeneratedNames = {
    "ABC#.BAT", "ABC$.BAT", "ABC!.RSF", "ABC#.TXT", "ABC!.INI", "ABC!.BAT", "ABCZ.BAT"};

// Writes the definition file `definition`, whose episode title is `title`
// (which tells the runs of two definitions apart), and every file it names.
void WriteEpisode(const TempFolder& folder, const std::string& definition = "EP.DEF",
                  const std::string& title = "on the disk");

// A quote file of `messages` messages of some length (all number 01), long
// enough for the INI to take many chunks, so that a run stays a while in
// its writes with temporary files there.
std::string LongQuoteFile(int messages);

// Runs MOLDUX once in `folder` on `definition` as RunOnce does, typing "abc".
// A run that leaves a file open fails the test (checked on Linux).
RunOutcome RunIn(const TempFolder& folder, const std::string& definition = "ep.def");

// The generated files of an undisturbed run of the episode, by name.
std::map<std::string, std::string> CleanFiles(const std::string& definition = "EP.DEF",
                                              const std::string& title = "on the disk");

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_DISK_EPISODE_H_
