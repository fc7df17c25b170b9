/*
 * Checks the archive that --zip adds, on two levels: the member list computed from definitions
 * built by hand, and whole runs in a folder held in memory. The run tests share AddEpisode, whose
 * definition names one map, one art file and one sound, and then look at the exit status, the
 * console text and the files left behind. The failure test starts from the same episode and spoils
 * one file or the archive itself per case.
 */
#include "archive/episode_archive.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;
using testing::RunOutcome;

MapEntry Map(const char* name) {
  MapEntry map;
  map.map_file_name = name;
  return map;
}
ArtEntry Art(const char* name) {
  ArtEntry art;
  art.art_file_name = name;
  return art;
}
SoundEntry Sound(const char* name) {
  SoundEntry sound;
  sound.sound_name = name;
  return sound;
}
WayEntry Cutscenes(WayEntry::Kind kind, const char* video, const char* sound) {
  WayEntry entry;
  entry.kind = kind;
  entry.cutscene = {video, sound};
  return entry;
}

// The definitions are filled by position: a text, then maps, art, sounds and way entries, so a
// member inserted among these would shift the rows. In the duplicate case the maps E1M1, E1M2,
// E1M1 keep the place of the first mention.
TEST(EpisodeArchiveMembersTest, TheZipScriptsFilesOnceEachInItsOrder) {
  const OutputNames names = DeriveOutputNames("abc");
  struct Case {
    const char* what;
    EpisodeDefinition definition;
    std::vector<std::string> members;
  } cases[] = {
      {"every kind",
       {"", {Map("E1M1"), Map("E1M2")}, {Art("PIER")}, {Sound("GULLS"), Sound("WAVES")}},
       {"ABC!.INI", "ABC#.BAT", "GULLS.RAW", "WAVES.RAW", "PIER.ART", "E1M1.MAP", "E1M2.MAP",
        "ABC!.RSF"}},
      // Without sound entries the run writes no sound resource script.
      {"no sounds",
       {"", {Map("E1M1")}, {Art("PIER")}, {}},
       {"ABC!.INI", "ABC#.BAT", "PIER.ART", "E1M1.MAP"}},
      {"a file named twice",
       {"", {Map("E1M1"), Map("E1M2"), Map("E1M1")}, {Art("PIER"), Art("PIER")}, {}},
       {"ABC!.INI", "ABC#.BAT", "PIER.ART", "E1M1.MAP", "E1M2.MAP"}},
      // The cutscene files come last, in the order of their way entries.
      {"cutscenes",
       {"",
        {Map("E1M1")},
        {},
        {Sound("GULLS")},
        {Cutscenes(WayEntry::Kind::kClosing, "OUTRO", "OUTRO"), WayEntry{},
         Cutscenes(WayEntry::Kind::kOpening, "INTRO", "GULLS")}},
       {"ABC!.INI", "ABC#.BAT", "GULLS.RAW", "E1M1.MAP", "ABC!.RSF", "OUTRO.SMK", "OUTRO.WAV",
        "INTRO.SMK", "GULLS.WAV"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EpisodeArchiveMembers(c.definition, names), c.members) << c.what;
  }
}

// An episode with every kind of file, in a folder in memory.
void AddEpisode(MemoryFileSystem& files) {
  // The definition names its files in lower case while the folder holds GULLS.RAW and Pier.Art, so
  // a run succeeds only if names are matched without regard to case.
  files.Add("ep.def",
            "[map]\r\ne1m1 \"one\"\r\n[art]\r\n000 pier\r\n[snd]\r\n12000 gulls\r\n[end]\r\n");
  files.Add("e1m1.map", "map");
  files.Add("Pier.Art", "art");
  // Longer than the 100 passed to FailReadsOf below, so that failure strikes partway through the
  // file and not at its start.
  files.Add("GULLS.RAW", std::string(5000, 'g'));
}

const std::string kError = " <<< ERROR >>> ";

TEST(EpisodeArchiveRunTest, WrittenBeforeTheSummaryAndListedInIt) {
  MemoryFileSystem files;
  AddEpisode(files);
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--zip", "ep.def"});
  EXPECT_EQ(outcome.status, 0) << outcome.console;
  const std::string archive = files.Read("ABC!.ZIP");
  ASSERT_FALSE(archive.empty());
  // These four bytes are the signature of a zip local file header, so the archive begins with a
  // member.
  EXPECT_TRUE(archive.starts_with("PK\x03\x04"));
  // The members carry the upper-case names the zip script uses.
  for (const char* member :
       {"ABC!.INI", "ABC#.BAT", "GULLS.RAW", "PIER.ART", "E1M1.MAP", "ABC!.RSF"}) {
    // Zip headers hold member names uncompressed, so a search of the raw bytes finds them.
    EXPECT_NE(archive.find(member), std::string::npos) << member;
  }
  // The text runs on to the empty line, which pins the archive's line directly below the zip
  // script's and last in its group.
  EXPECT_NE(outcome.console.find("     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n"
                                 "     ABC!.ZIP the episode, zipped\n\n"),
            std::string::npos)
      << outcome.console;
  EXPECT_TRUE(files.Has("ABCZ.BAT"));
}

TEST(EpisodeArchiveRunTest, WithoutTheOptionNothingChanges) {
  MemoryFileSystem files;
  AddEpisode(files);
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"ep.def"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(files.Has("ABC!.ZIP"));
  EXPECT_EQ(outcome.console.find("ZIP the episode"), std::string::npos);
}

TEST(EpisodeArchiveRunTest, FailuresNameTheFileAndKeepWhatCameBefore) {
  struct Case {
    const char* what;
    void (*prepare)(MemoryFileSystem&);
    const char* message;
  } cases[] = {
      {"a member that cannot be read", [](MemoryFileSystem& f) { f.FailReadsOf("gulls.raw", 100); },
       " Cannot read GULLS.RAW."},
      {"a member failing at its first read",
       [](MemoryFileSystem& f) { f.FailReadsOf("pier.art", 0); }, " Cannot read PIER.ART."},
      {"an archive that cannot be created", [](MemoryFileSystem& f) { f.AddFolder("ABC!.ZIP"); },
       " Cannot create ABC!.ZIP."},
      {"an archive that cannot be written", [](MemoryFileSystem& f) { f.FailWritesTo("abc!.zip"); },
       " Cannot write ABC!.ZIP in full."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    AddEpisode(files);
    c.prepare(files);
    // An archive of an earlier run stays as it was (where no folder took its
    // place).
    const bool earlier = std::string(c.message) != " Cannot create ABC!.ZIP.";
    if (earlier) files.Add("abc!.zip", "an earlier archive");
    const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--zip", "ep.def"});
    EXPECT_EQ(outcome.status, 1);
    // The error has to be the last thing on the console, so nothing may be printed after it.
    EXPECT_TRUE(outcome.console.ends_with(kError + c.message + "\n\n")) << outcome.console;
    // In the folder case the name is taken, yet Has is expected to be false: it reports files, not
    // folders.
    EXPECT_EQ(files.Has("ABC!.ZIP"), earlier);
    if (earlier) {
      // Reading can fail after packing has begun, so this also shows that a half-made archive does
      // not replace the finished one.
      EXPECT_EQ(files.Read("ABC!.ZIP"), "an earlier archive");
    }
    // Everything written before the archive, the zip script included,
    // stays; the summary that follows it does not come.
    for (const char* name :
         {"ABC#.BAT", "ABC$.BAT", "ABC!.RSF", "ABC#.TXT", "ABC!.INI", "ABC!.BAT", "ABCZ.BAT"}) {
      EXPECT_TRUE(files.Has(name)) << name;
    }
    EXPECT_EQ(outcome.console.find("Files Created"), std::string::npos);
  }
}

}  // namespace
}  // namespace moldux
