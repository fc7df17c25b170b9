// The built program itself, run the way an author runs it: in the episode's
// folder, the project name arriving on standard input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;

// Runs the program in `folder` with `input` on standard input and returns its
// exit status; standard output goes to console.out in the folder.
int RunProgram(const testing::TempFolder& folder, const std::string& arguments,
               const std::string& input, const std::string& environment = "") {
  folder.Write("typed.in", input);
#ifdef _WIN32
  // cmd.exe: each NAME=VALUE of `environment` becomes a set command.
  std::string settings;
  std::istringstream words(environment);
  for (std::string word; words >> word;) settings += "set \"" + word + "\" && ";
  const std::string command = "cd /d \"" + folder.PathText() + "\" && " + settings + "\"" +
                              fs::absolute(MOLDUX_BINARY).string() + "\" " + arguments +
                              " < typed.in > console.out 2>&1";
  return std::system(command.c_str());
#else
  const std::string command = "cd '" + folder.PathText() + "' && " + environment + " '" +
                              MOLDUX_BINARY + "' " + arguments + " < typed.in > console.out 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

using ProgramTest = ::testing::Test;

// 21 December 2011, 14:05:09 UTC, the moment the expected banners show.
const char* const kFixedMoment = "SOURCE_DATE_EPOCH=1324476309 TERM=xterm";

TEST_F(ProgramTest, DemoEpisodeWritesTheExpectedFiles) {
  testing::TempFolder folder;
  folder.CopyFrom(fs::path(MOLDUX_TEST_DATA) / ".." / ".." / "examples" / "demo");
  ASSERT_EQ(RunProgram(folder, "demo.def", "demo\n", kFixedMoment), 0);
  const fs::path expected = fs::path(MOLDUX_TEST_DATA) / "demo-expected";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(expected)) {
    const std::string name = entry.path().filename().string();
    if (name == "console.out") continue;
    EXPECT_EQ(folder.Read(name), testing::ReadFileBytes(entry.path())) << name;
    ++compared;
  }
  EXPECT_EQ(compared, 7);
  // Standard output is not a terminal: plain text, the typed line echoed.
  EXPECT_EQ(folder.Read("console.out"), testing::ReadFileBytes(expected / "console.out"));
}

TEST_F(ProgramTest, ExitStatusTellsFailureFromSuccess) {
  testing::TempFolder folder;
  EXPECT_EQ(RunProgram(folder, "", ""), 0);                  // usage screen
  EXPECT_EQ(RunProgram(folder, "missing.def", "abc\n"), 1);  // error line
  EXPECT_NE(folder.Read("console.out").find(" <<< ERROR >>>  File not found."), std::string::npos);
  EXPECT_EQ(RunProgram(folder, "missing.def", ""), 0);      // input ended at the prompt
  EXPECT_EQ(RunProgram(folder, "missing.def", "\r\n"), 0);  // empty answer, CR LF typed
}

TEST_F(ProgramTest, DefinitionPathIsMatchedWithoutRegardToCase) {
  testing::TempFolder folder;
  fs::create_directories(folder.Path() / "Episodes" / "mine");
  std::ofstream(folder.Path() / "Episodes" / "mine" / "My.Def", std::ios::binary)
      << "[map]\r\nsolo \"one\"\r\n[end]\r\n";
  folder.Write("solo.map", "");
  EXPECT_EQ(RunProgram(folder, "episodes/mine/my.def", "abc\n"), 0) << folder.Read("console.out");
  EXPECT_TRUE(folder.Has("ABC!.INI"));
}

}  // namespace
}  // namespace moldux
