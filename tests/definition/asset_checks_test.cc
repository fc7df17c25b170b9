/*
 * Checks that the files an episode definition names can be opened, with maps first, then art, then
 * sounds, and that the check stops at the first one it cannot find. Most cases run on an in-memory
 * file system that records the names opened, so a test can compare both the outcome and the exact
 * order of attempts. One last test uses a real temporary folder, because letter case and folders
 * on disk depend on the platform.
 */
#include "definition/asset_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "platform/system.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;
using Names = std::vector<std::string>;

// Fills in just the name fields that the checks read, without an extension and without decoding
// entry texts. The checks add the extension themselves: "RAMP" under art is looked up as RAMP.ART.
EpisodeDefinition DefinitionNaming(const Names& maps, const Names& art, const Names& sounds) {
  EpisodeDefinition definition;
  for (const std::string& name : maps) definition.maps.emplace_back().map_file_name = name;
  for (const std::string& name : art) definition.art.emplace_back().art_file_name = name;
  for (const std::string& name : sounds) definition.sounds.emplace_back().sound_name = name;
  return definition;
}

// The failure message of the checks, or "passed".
std::string Outcome(const EpisodeDefinition& definition, FileSystem& files) {
  // A failure of another type is not turned into text; it escapes and fails the test.
  try {
    CheckAssets(definition, files);
  } catch (const RunFailure& failure) {
    return failure.Message();
  }
  return "passed";
}

class AssetChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"E1M1.MAP", "E1M2.MAP", "RAMP.ART", "SCREAM.RAW"}) {
      files_.Add(name, "data");
    }
  }
  MemoryFileSystem files_;
};

TEST_F(AssetChecksTest, OpensMapsThenArtThenSoundsOnceEach) {
  EXPECT_EQ(Outcome(DefinitionNaming({"E1M1", "E1M2"}, {"RAMP"}, {"SCREAM"}), files_), "passed");
  EXPECT_EQ(files_.Opened(), (Names{"E1M1.MAP", "E1M2.MAP", "RAMP.ART", "SCREAM.RAW"}));
  EXPECT_EQ(files_.ReadCalls(), 0);  // nothing is read
}

TEST_F(AssetChecksTest, TheFirstMissingFileIsReported) {
  struct Case {
    const char* what;
    EpisodeDefinition definition;
    std::string outcome;
    Names opened;
  };
  // The opened list ends with the missing file itself. With E9M9 and NONE both absent, it stops at
  // E9M9.MAP and NONE.ART is not attempted.
  const Case cases[] = {
      {"third map missing",
       DefinitionNaming({"E1M1", "E1M2", "E1M3"}, {}, {}),
       " E1M3.MAP not found.",
       {"E1M1.MAP", "E1M2.MAP", "E1M3.MAP"}},
      {"a map and an art file missing",
       DefinitionNaming({"E1M1", "E9M9"}, {"NONE"}, {}),
       " E9M9.MAP not found.",
       {"E1M1.MAP", "E9M9.MAP"}},
      {"art missing",
       DefinitionNaming({"E1M1"}, {"RAMP", "NONE"}, {"NONE"}),
       " NONE.ART not found.",
       {"E1M1.MAP", "RAMP.ART", "NONE.ART"}},
      {"sound missing",
       DefinitionNaming({"E1M1"}, {}, {"SCREAM", "HOWL"}),
       " HOWL.RAW not found.",
       {"E1M1.MAP", "SCREAM.RAW", "HOWL.RAW"}},
      {"empty map file name", DefinitionNaming({""}, {}, {}), " .MAP not found.", {".MAP"}},
      {"the same file twice is tested twice",
       DefinitionNaming({"E1M1", "E1M1"}, {}, {}),
       "passed",
       {"E1M1.MAP", "E1M1.MAP"}},
  };
  for (const Case& c : cases) {
    // Works on a copy, since the record of opened names would otherwise run on from one case into
    // the next.
    MemoryFileSystem files = files_;
    EXPECT_EQ(Outcome(c.definition, files), c.outcome) << c.what;
    EXPECT_EQ(files.Opened(), c.opened) << c.what;
  }
}

TEST_F(AssetChecksTest, EmptyFilesPassAndFoldersDoNot) {
  files_.Add("QUIET.RAW", "");
  files_.AddFolder("E1M3.MAP");
  EXPECT_EQ(Outcome(DefinitionNaming({"E1M1"}, {}, {"QUIET"}), files_), "passed");
  EXPECT_EQ(Outcome(DefinitionNaming({"E1M3"}, {}, {}), files_), " E1M3.MAP not found.");
}

// The real file system: letter case of the names on disk, and folders.
TEST(AssetChecksDiskTest, MatchesLetterCaseAndRefusesFolders) {
  std::mt19937_64 random(std::random_device{}());
  // The random suffix keeps runs that share the temporary directory out of each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("moldux-assets-" + std::to_string(random()));
  // Creates the test folder as well as a subfolder that bears a map's file name, so the streams
  // below have a place to write.
  std::filesystem::create_directories(folder / "E1M2.MAP");
  // The unnamed stream is destroyed at the end of the statement, which closes the file before the
  // checks look for it.
  std::ofstream(folder / "e1m1.map") << "map";
  std::ofstream(folder / "Ramp.Art") << "art";
  std::unique_ptr<FileSystem> files = MakeFolderFileSystem(folder.string());
  // The outcomes are gathered as strings first, so the folder is already removed when the
  // expectations are judged.
  const std::string passed = Outcome(DefinitionNaming({"E1M1"}, {"RAMP"}, {}), *files);
  const std::string folder_named_like_a_map = Outcome(DefinitionNaming({"E1M2"}, {}, {}), *files);
  const std::string missing = Outcome(DefinitionNaming({"E1M1"}, {"RAMP"}, {"BOOM"}), *files);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(passed, "passed");
  EXPECT_EQ(folder_named_like_a_map, " E1M2.MAP not found.");
  EXPECT_EQ(missing, " BOOM.RAW not found.");
}

}  // namespace
}  // namespace moldux
