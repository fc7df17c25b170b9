// Whole runs in scratch folders on the real disk: every file in the folder
// after the run is compared byte for byte with the expected files, and the
// console with the expected transcript. MOLDUX_UPDATE_EXPECTED=1 rewrites the
// expected files from what the program does now (review before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/run_driver.h"
#include "platform/system.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/temp_folder.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct RunCase {
  const char* name;          // folder under data/runs with input/ and expected/
  const char* definition;    // the command tail
  const char* project_name;  // typed at the prompt
  int status;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class WholeRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRunTest, WritesExactlyTheExpectedFiles) {
  const RunCase& c = GetParam();
  const fs::path data = fs::path(MOLDUX_TEST_DATA) / "runs" / c.name;
  testing::TempFolder folder;
  folder.CopyFrom(data / "input");
  const auto inputs = folder.Files();

  testing::FakeConsole console({c.project_name});
  testing::FakeClock clock;
  std::unique_ptr<FileSystem> files = MakeFolderFileSystem(folder.PathText());
  EXPECT_EQ(RunMoldux({c.definition}, console, *files, clock), c.status);

  std::map<std::string, std::string> written;
  const auto after = folder.Files();
  for (const auto& [name, bytes] : after) {
    auto input = inputs.find(name);
    if (input == inputs.end() || input->second != bytes) written[name] = bytes;
  }
  std::string deleted;
  for (const auto& [name, bytes] : inputs) {
    if (!after.count(name)) deleted += name + "\n";
  }
  const fs::path expected = data / "expected";
  if (std::getenv("MOLDUX_UPDATE_EXPECTED")) {
    fs::remove_all(expected);
    fs::create_directories(expected);
    for (const auto& [name, bytes] : written) WriteFile(expected / name, bytes);
    WriteFile(data / "console.txt", console.Written());
    WriteFile(data / "deleted.txt", deleted);
    return;
  }
  std::map<std::string, std::string> wanted;
  if (fs::exists(expected)) {
    for (const auto& entry : fs::directory_iterator(expected)) {
      wanted[entry.path().filename().string()] = testing::ReadFileBytes(entry.path());
    }
  }
  for (const auto& [name, bytes] : wanted) {
    auto got = written.find(name);
    if (got == written.end()) {
      ADD_FAILURE() << name << " was not written";
    } else {
      EXPECT_EQ(got->second, bytes) << name << " differs";
    }
  }
  for (const auto& [name, bytes] : written) {
    EXPECT_TRUE(wanted.count(name)) << name << " was written but is not expected";
  }
  EXPECT_EQ(console.Written(), testing::ReadFileBytes(data / "console.txt"));
  EXPECT_EQ(deleted, testing::ReadFileBytes(data / "deleted.txt")) << "files deleted by the run";
}

INSTANTIATE_TEST_SUITE_P(
    Episodes, WholeRunTest,
    ::testing::Values(
        // Two maps (the first with song and quotes), one art entry, one sound.
        RunCase{"two-maps", "road.def", "road", 0},
        // One map and nothing else: four files; the reference file goes again.
        RunCase{"one-map", "solo.def", "solo", 0},
        // Three maps with quote files (one without its end mark, one missing),
        // two art entries sharing a TILES name, a sound of 0 bytes, LF line
        // ends, and asset files in lower case.
        RunCase{"three-maps", "full.def", "Full", 0},
        // An earlier run's files: the reference file is emptied and deleted,
        // the sound resource script and art editor script are left as they were.
        RunCase{"rerun", "again.def", "old", 0}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace moldux
