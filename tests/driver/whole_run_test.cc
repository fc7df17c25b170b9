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
#include "diagnostics/episode_check.h"
#include "driver/run_driver.h"
#include "platform/system.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/game_ini.h"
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
  // without options of definitions that use no [way] section, way-runs/
  // those of definitions that do, option-runs/ those whose output an option
  // changes.
  const char* name;
  std::vector<std::string> arguments;  // the command line after the program name
  std::vector<std::string> typed;      // the lines typed at the prompt
  int status;
  const char* console = "console.txt";  // the expected console, in the case's folder
  const char* label = nullptr;          // the test's name when not the folder's
  // The input folder, under the test data, when not the case's input/.
  const char* input = nullptr;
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
  const fs::path input = c.input ? fs::path(MOLDUX_TEST_DATA) / c.input : data / "input";
  const RunResult run = RunInCopy(input, c.arguments, c.typed);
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
        // The example episode with a secret level, a map that ends the
        // episode before the last, a CD track and cutscenes.
        RunCase{"way-runs/secret",
                {"secret.def"},
                {"secret"},
                0,
                "console.txt",
                nullptr,
                "../../examples/secret"},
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

// The example episode's INI read by the game's rules: the route the player
// walks by normal exits from map 1, and the secret level between.
TEST(ExampleEpisodeTest, ThePlayerWalksTheRouteOfTheDefinition) {
  const RunResult run = RunInCopy(fs::path(MOLDUX_TEST_DATA) / ".." / ".." / "examples" / "secret",
                                  {"secret.def"}, {"secret"});
  ASSERT_EQ(run.status, 0) << run.console;
  const testing::GameIni ini(run.written.at("SECRET!.INI"));
  EXPECT_EQ(ini.WalkNormalExits(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ini.NormalExit(7), std::nullopt) << "map 7 ends the episode";
  EXPECT_EQ(ini.SecretExit(2), 8);
  EXPECT_EQ(ini.MapName(8), "E1M8");
  EXPECT_EQ(ini.WalkNormalExits(8), (std::vector<int>{8, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ini.SecretExit(8), 3);
  EXPECT_EQ(ini.Number("e1m1", "track"), 2);
  EXPECT_EQ(ini.Number("E1M2", "Track"), std::nullopt);
  EXPECT_EQ(ini.Value("episode1", "cutscenea"), "INTRO.SMK");
  EXPECT_EQ(ini.Value("episode1", "cutwava"), "INTRO.WAV");
  EXPECT_EQ(ini.Value("episode1", "cutsceneb"), "OUTRO.SMK");
  EXPECT_EQ(ini.Value("episode1", "cutwavb"), "OUTRO.WAV");
  EXPECT_EQ(ini.Value("episode1", "bloodbathonly"), std::nullopt);
  // Every exit of every map names a map of the episode or ends it.
  for (int map = 1; map <= 8; ++map) {
    for (const std::optional<int> exit : {ini.NormalExit(map), ini.SecretExit(map)}) {
      if (exit) {
        EXPECT_TRUE(ini.MapName(*exit)) << "map " << map << " to " << *exit;
      }
    }
  }
}

// The example's route gets no finding: what --check says of it is about its
// stand-in map and cutscene files alone.
TEST(ExampleEpisodeTest, ItsDefinitionHasNoFindings) {
  const fs::path folder = fs::path(MOLDUX_TEST_DATA) / ".." / ".." / "examples" / "secret";
  std::unique_ptr<FileSystem> files = MakeFolderFileSystem(folder.string());
  const std::vector<Finding> findings =
      CheckEpisode("secret.def", "secret.def", *files, TextCase::kAsWritten);
  EXPECT_EQ(findings.size(), 12u) << CheckReport(findings);
  for (const Finding& finding : findings) {
    EXPECT_NE(finding.file, "secret.def") << finding.message;
    EXPECT_EQ(finding.severity, Severity::kWarning) << finding.message;
  }
}

// The reader itself follows the game's rules on a hand-written INI.
TEST(GameIniTest, ReadsAsTheGameReads) {
  const testing::GameIni ini(
      "; comment\r\n[episode1]\r\nmap1 = A\r\nMAP2=b\r\n\r\n[A]\r\nendinga =  +2x\r\n"
      "[B]\nEndingB = junk\n");
  EXPECT_EQ(ini.MapName(2), "b");
  EXPECT_EQ(ini.NormalExit(1), 2);
  EXPECT_EQ(ini.NormalExit(2), std::nullopt);
  EXPECT_EQ(ini.SecretExit(2), 0) << "a value without digits reads as 0";
  EXPECT_EQ(ini.SecretExit(1), 1) << "a missing EndingB goes on with map 1";
  EXPECT_EQ(ini.WalkNormalExits(1), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace moldux
