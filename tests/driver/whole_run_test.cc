// Whole runs in scratch folders on the real disk: every file in the folder
// after the run is compared byte for byte with the expected files, and the
// console with the expected transcript. MOLDUX_UPDATE_EXPECTED=1 rewrites the
// expected files from what the program does now (review before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_forms.h"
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
  // Folder under the test data with input/ and expected/: runs/ holds runs
  // without options, option-runs/ those whose output an option changes.
  const char* name;
  std::vector<std::string> arguments;  // the command line after the program name
  std::vector<std::string> typed;      // the lines typed at the prompt
  int status;
  const char* console = "console.txt";  // the expected console, in the case's folder
  const char* label = nullptr;          // the test's name when not the folder's
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << (c.label ? c.label : c.name); }

// What one run in a scratch copy of a case's input did.
struct RunResult {
  int status = 0;
  std::map<std::string, std::string> written;  // new or changed files with their bytes
  std::string deleted;                         // names of input files gone, one a line
  std::string console;
  std::string errors;
};

RunResult RunInCopy(const fs::path& input, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& typed) {
  testing::TempFolder folder;
  folder.CopyFrom(input);
  const auto inputs = folder.Files();

  testing::FakeConsole console(typed);
  testing::FakeClock clock;
  std::unique_ptr<FileSystem> files = MakeFolderFileSystem(folder.PathText());
  RunResult result;
  result.status = RunMoldux(arguments, console, *files, clock);
  const auto after = folder.Files();
  for (const auto& [name, bytes] : after) {
    auto before = inputs.find(name);
    if (before == inputs.end() || before->second != bytes) result.written[name] = bytes;
  }
  for (const auto& [name, bytes] : inputs) {
    if (!after.count(name)) result.deleted += name + "\n";
  }
  result.console = console.Written();
  result.errors = console.Errors();
  return result;
}

class WholeRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRunTest, WritesExactlyTheExpectedFiles) {
  const RunCase& c = GetParam();
  const fs::path data = fs::path(MOLDUX_TEST_DATA) / c.name;
  const RunResult run = RunInCopy(data / "input", c.arguments, c.typed);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.errors, "");
  const auto& written = run.written;
  const std::string& deleted = run.deleted;
  const fs::path expected = data / "expected";
  if (std::getenv("MOLDUX_UPDATE_EXPECTED")) {
    fs::remove_all(expected);
    fs::create_directories(expected);
    for (const auto& [name, bytes] : written) WriteFile(expected / name, bytes);
    WriteFile(data / c.console, run.console);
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
  EXPECT_EQ(run.console, testing::ReadFileBytes(data / c.console));
  EXPECT_EQ(deleted, testing::ReadFileBytes(data / "deleted.txt")) << "files deleted by the run";
}

INSTANTIATE_TEST_SUITE_P(
    Episodes, WholeRunTest,
    ::testing::Values(
        // Two maps (the first with song and quotes), one art entry, one sound.
        RunCase{"runs/two-maps", {"road.def"}, {"road"}, 0},
        // The same with the name given in advance: the same files, and the
        // console without the prompt.
        RunCase{"runs/two-maps",
                {"--name", "road", "road.def"},
                {},
                0,
                "console-named.txt",
                "two-maps-named"},
        // One map and nothing else: four files; the reference file goes again.
        RunCase{"runs/one-map", {"solo.def"}, {"solo"}, 0},
        // Three maps with quote files (one without its end mark, one missing),
        // two art entries sharing a TILES name, a sound of 0 bytes, LF line
        // ends, and asset files in lower case.
        RunCase{"runs/three-maps", {"full.def"}, {"Full"}, 0},
        // An earlier run's files: the reference file is emptied and deleted,
        // the sound resource script and art editor script are left as they were.
        RunCase{"runs/rerun", {"again.def"}, {"old"}, 0},
        // Titles, the author and messages in mixed case, with tags in any case;
        // --keep-case writes them as written, everything else as usual.
        RunCase{"option-runs/keep-case", {"--keep-case", "Mixed.def"}, {"Mixed"}, 0}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
      std::string name =
          info.param.label ? info.param.label : fs::path(info.param.name).filename().string();
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// --keep-case changes letter case and nothing else: in lower case, every file
// it writes equals the default run's, and only the texts it keeps differ.
TEST(KeepCaseTest, ChangesNothingButLetterCase) {
  const fs::path input = fs::path(MOLDUX_TEST_DATA) / "option-runs" / "keep-case" / "input";
  const RunResult lowered = RunInCopy(input, {"Mixed.def"}, {"Mixed"});
  const RunResult kept = RunInCopy(input, {"--keep-case", "Mixed.def"}, {"Mixed"});
  ASSERT_EQ(lowered.status, 0);
  ASSERT_EQ(kept.status, 0);
  EXPECT_EQ(kept.console, lowered.console);
  EXPECT_EQ(kept.deleted, lowered.deleted);
  ASSERT_EQ(kept.written.size(), lowered.written.size());
  for (const auto& [name, bytes] : kept.written) {
    ASSERT_TRUE(lowered.written.count(name)) << name;
    EXPECT_EQ(ToLowerAscii(bytes), ToLowerAscii(lowered.written.at(name))) << name;
    const bool shows_texts = name == "MIXED!.INI" || name == "MIXED#.TXT";
    EXPECT_EQ(bytes != lowered.written.at(name), shows_texts) << name;
  }
  EXPECT_NE(lowered.written.at("MIXED!.INI").find("Title = the haunted  pier\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace moldux
