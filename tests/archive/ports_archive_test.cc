/*
 * Checks the archive that --ports-zip adds: which members it takes, the text of the sound script
 * made for it, and whole runs in a folder held in memory. A member pairs its name in the archive
 * with the file it is read from, and its source tells a plain file from one that may be absent and
 * from generated text. The first tests call the functions directly on definitions built by hand.
 * The run tests share AddEpisode, unpack the result with Unzip where its content matters, and
 * check what the folder and the console hold afterwards.
 */
#include "archive/ports_archive.h"

#include <gtest/gtest.h>

#include <set>

#include "base/run_failure.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"
#include "support/zip_listing.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;
using testing::RunOutcome;
using Member = PortsArchiveMember;
using Source = PortsArchiveMember::Source;

// An empty song yields no song member, as E1M2 shows in the first case below.
MapEntry Map(const char* name, const char* song = "") {
  MapEntry map;
  map.map_file_name = name;
  map.song = song;
  return map;
}
// `tiles` becomes the member's name in the archive, `name` the file its bytes come from.
ArtEntry Art(const char* tiles, const char* name) {
  ArtEntry art;
  art.tiles_file_name = tiles;
  art.art_file_name = name;
  return art;
}
SoundEntry Sound(const char* number, const char* name) {
  SoundEntry sound;
  sound.number_text = number;
  sound.sound_name = name;
  return sound;
}

// Gives a way entry a cutscene. An entry left as WayEntry{} in the table below has none and adds
// no member.
WayEntry Shown(WayEntry::Kind kind, const char* video, const char* sound) {
  WayEntry entry;
  entry.kind = kind;
  entry.cutscene = {video, sound};
  return entry;
}

// Comes first in each expected list, whatever else the definition holds.
const Member kIni = {"ABC!.INI", "ABC!.INI", Source::kFile};
// The file name is empty because the content is generated, so there is nothing in the folder to
// read.
const Member kScript = {"ABC!.RFS", "", Source::kSoundScript};

// For members that keep the name they have in the folder. Art needs both names written out, and
// songs take kFileIfPresent instead.
Member File(const char* name) { return {name, name, Source::kFile}; }

// Duplicates are judged by different keys: maps, sounds and songs by their file, art by the TILES
// name as well as the source file, with letter case ignored for the TILES name. Sounds 12000 and
// 12001 that share GULLS therefore give a single GULLS.RAW, although the sound script keeps a
// statement per entry.
TEST(PortsArchiveMembersTest, WhatThePortsLoadEachOnceInOrder) {
  const OutputNames names = DeriveOutputNames("abc");
  struct Case {
    const char* what;
    EpisodeDefinition definition;
    std::vector<Member> members;
  } cases[] = {
      {"every kind",
       {"",
        {Map("E1M1", "crypt"), Map("E1M2"), Map("E1M3", "Hall")},
        {Art("TILES000", "PIER"), Art("TILES001", "OTHER")},
        {Sound("12000", "GULLS"), Sound("12001", "WAVES")}},
       {kIni,
        File("E1M1.MAP"),
        File("E1M2.MAP"),
        File("E1M3.MAP"),
        {"TILES000.ART", "PIER.ART", Source::kFile},
        {"TILES001.ART", "OTHER.ART", Source::kFile},
        File("GULLS.RAW"),
        File("WAVES.RAW"),
        {"CRYPT.MID", "CRYPT.MID", Source::kFileIfPresent},
        {"HALL.MID", "HALL.MID", Source::kFileIfPresent},
        kScript}},
      // Without sound entries there is no sound script.
      {"no sounds", {"", {Map("E1M1")}, {}, {}}, {kIni, File("E1M1.MAP")}},
      // As the launch script's renames leave it: the second rename onto a
      // TILES name already taken fails, and so does the second rename of an
      // art file already moved.
      {"two entries, one TILES name",
       {"", {Map("E1M1")}, {Art("TILES000", "PIER"), Art("tiles000", "OTHER")}, {}},
       {kIni, File("E1M1.MAP"), {"TILES000.ART", "PIER.ART", Source::kFile}}},
      {"two entries, one art file",
       {"", {Map("E1M1")}, {Art("TILES000", "PIER"), Art("TILES001", "PIER")}, {}},
       {kIni, File("E1M1.MAP"), {"TILES000.ART", "PIER.ART", Source::kFile}}},
      // The rename of OTHER onto the taken TILES000 fails, so OTHER is still
      // there for the rename onto TILES001.
      {"an art file whose first rename failed",
       {"",
        {Map("E1M1")},
        {Art("TILES000", "PIER"), Art("TILES000", "OTHER"), Art("TILES001", "OTHER")},
        {}},
       {kIni,
        File("E1M1.MAP"),
        {"TILES000.ART", "PIER.ART", Source::kFile},
        {"TILES001.ART", "OTHER.ART", Source::kFile}}},
      {"a TILES name as read, in lower case",
       {"", {Map("E1M1")}, {Art("TILESa1b", "PIER")}, {}},
       {kIni, File("E1M1.MAP"), {"TILESA1B.ART", "PIER.ART", Source::kFile}}},
      // Each video, then its sound, after the songs and before the sound
      // script; a file of both cutscenes once.
      {"cutscenes",
       {"",
        {Map("E1M1", "crypt")},
        {},
        {Sound("12000", "GULLS")},
        {Shown(WayEntry::Kind::kOpening, "INTRO", "INTRO"), WayEntry{},
         Shown(WayEntry::Kind::kClosing, "OUTRO", "INTRO")}},
       {kIni,
        File("E1M1.MAP"),
        File("GULLS.RAW"),
        {"CRYPT.MID", "CRYPT.MID", Source::kFileIfPresent},
        File("INTRO.SMK"),
        File("INTRO.WAV"),
        File("OUTRO.SMK"),
        kScript}},
      // A song with a folder part or a drive names no file of the folder: it
      // is never looked for, so nothing from outside gets in, nor a member
      // an unpacker would write outside its folder.
      {"songs outside the folder",
       {"",
        {Map("E1M1", "../x"), Map("E1M2", "sub/x"), Map("E1M3", "..\\x"), Map("E1M4", "c:x"),
         Map("E1M5", "my song")},
        {},
        {}},
       {kIni,
        File("E1M1.MAP"),
        File("E1M2.MAP"),
        File("E1M3.MAP"),
        File("E1M4.MAP"),
        File("E1M5.MAP"),
        {"MY SONG.MID", "MY SONG.MID", Source::kFileIfPresent}}},
      {"files named twice",
       {"",
        {Map("E1M1", "crypt"), Map("E1M2", "crypt"), Map("E1M1")},
        {},
        {Sound("12000", "GULLS"), Sound("12001", "GULLS")}},
       {kIni,
        File("E1M1.MAP"),
        File("E1M2.MAP"),
        File("GULLS.RAW"),
        {"CRYPT.MID", "CRYPT.MID", Source::kFileIfPresent},
        kScript}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Member> members = PortsArchiveMembers(c.definition, names);
    // The loop indexes both lists, so their sizes must agree first. A mismatch leaves the whole
    // test, and the cases after it do not run.
    ASSERT_EQ(members.size(), c.members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      // The fields are compared one by one so that a failure names the field and the position that
      // differ.
      EXPECT_EQ(members[i].name, c.members[i].name) << i;
      EXPECT_EQ(members[i].file, c.members[i].file) << i;
      EXPECT_EQ(members[i].source, c.members[i].source) << i;
    }
  }
}

// A number is written as plain digits whatever form it was given in: 1.2e4 becomes 12000 and 1e5
// becomes 100000. Letters after the number are dropped, so 2e4xy becomes 20000. Entries that come
// out alike are not merged, hence the two equal HOWL lines.
TEST(PortsSoundScriptTest, OneDataStatementPerLineWithPlainDigits) {
  EpisodeDefinition definition;
  definition.sounds = {Sound("12000", "HOWL"), Sound("1.2e4", "HOWL"), Sound("2e4xy", "GULLS"),
                       Sound("1e5", "WAVES"), Sound("99999", "DRIP")};
  EXPECT_EQ(PortsSoundScript(definition),
            "DATA \"HOWL.SFX\" as 12000: 150, 0x10000, 0x0, 5, -1, \"HOWL\";\r\n"
            "DATA \"HOWL.SFX\" as 12000: 150, 0x10000, 0x0, 5, -1, \"HOWL\";\r\n"
            "DATA \"GULLS.SFX\" as 20000: 150, 0x10000, 0x0, 5, -1, \"GULLS\";\r\n"
            "DATA \"WAVES.SFX\" as 100000: 150, 0x10000, 0x0, 5, -1, \"WAVES\";\r\n"
            "DATA \"DRIP.SFX\" as 99999: 150, 0x10000, 0x0, 5, -1, \"DRIP\";\r\n");
  // Without sounds the text is empty, with no heading or line end.
  EXPECT_EQ(PortsSoundScript(EpisodeDefinition{}), "");
}

// The bound is the largest signed 32-bit value, 2147483647; one more is refused. The number under
// test is the second entry, behind a valid one, so the "entry 2" of the messages shows that
// entries are counted from 1 and that the faulty one is named.
TEST(PortsSoundScriptTest, RefusesNumbersWithoutPlainDigitsThePortsHold) {
  struct Case {
    const char* number;
    const char* message;  // empty when accepted
  } cases[] = {
      {"2147483647", ""},
      {"2147483648", " Sound number too high for the ports (entry 2 under SND section)"},
      {"1e300", " Sound number too high for the ports (entry 2 under SND section)"},
      {"12000.5", " Sound number not whole (entry 2 under SND section)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EpisodeDefinition definition;
    definition.sounds = {Sound("12000", "HOWL"), Sound(c.number, "GULLS")};
    // The accepted number must pass the check and appear in the script digit for digit; the rest
    // of the loop body expects a refusal and is skipped.
    if (*c.message == '\0') {
      EXPECT_NO_THROW(CheckPortsSoundNumbers(definition));
      // The " as " in front and the colon behind keep a longer or shortened number from matching.
      EXPECT_NE(PortsSoundScript(definition).find(std::string(" as ") + c.number + ":"),
                std::string::npos);
      continue;
    }
    try {
      CheckPortsSoundNumbers(definition);
      // Reached when the check does not throw. Without it the try block would end quietly and the
      // case would pass.
      ADD_FAILURE() << "accepted";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.Message(), c.message);
    }
    // Building the script refuses these numbers by itself, so it does not depend on
    // CheckPortsSoundNumbers having been called before.
    EXPECT_THROW(PortsSoundScript(definition), RunFailure);
  }
}

// An episode with every kind of file, in a folder in memory, its names in
// other letter cases than the definition's.
void AddEpisode(MemoryFileSystem& files) {
  // The second map asks for a song, stock, that has no file in the folder, and the sound number is
  // written as 1.2e4 so that the runs also cover its conversion to 12000.
  files.Add("ep.def",
            "[map]\r\ne1m1 \"one\" crypt\r\ne1m2 \"two\" stock\r\n[art]\r\n000 pier\r\n"
            "[snd]\r\n1.2e4 gulls\r\n[end]\r\n");
  files.Add("e1m1.map", "map one");
  files.Add("E1M2.MAP", "map two");
  // Each file has content of its own, so the comparison after unpacking can tell that TILES000.ART
  // holds the bytes of this file.
  files.Add("Pier.Art", "the author's art");
  // Must stay longer than the 100 given to FailReadsOf in the failure test, or that read would no
  // longer break off in the middle.
  files.Add("GULLS.RAW", std::string(5000, 'g'));
  files.Add("Crypt.Mid", "a song");
}

const std::string kError = " <<< ERROR >>> ";

TEST(PortsArchiveRunTest, WrittenAfterTheZipArchiveAndListedInTheSummary) {
  MemoryFileSystem files;
  AddEpisode(files);
  // The options come in the opposite order to the summary lines expected below: their order on the
  // command line does not decide the order of the archives.
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--ports-zip", "--zip", "ep.def"});
  ASSERT_EQ(outcome.status, 0) << outcome.console;
  EXPECT_NE(outcome.console.find("     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n"
                                 "     ABC!.ZIP the episode, zipped\n"
                                 "     ABC@.ZIP the episode for the game ports\n\n"),
            std::string::npos)
      << outcome.console;

  // Members in archive order with their content. The INI is compared with the file the run left in
  // the folder, so this test does not depend on the INI's text.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ABC!.INI", files.Read("ABC!.INI")},
      {"E1M1.MAP", "map one"},
      {"E1M2.MAP", "map two"},
      {"TILES000.ART", "the author's art"},
      {"GULLS.RAW", std::string(5000, 'g')},
      {"CRYPT.MID", "a song"},  // STOCK.MID is not in the folder
      {"ABC!.RFS", "DATA \"GULLS.SFX\" as 12000: 150, 0x10000, 0x0, 5, -1, \"GULLS\";\r\n"},
  };
  // Comparing the whole lists also catches an extra member or a wrong order.
  EXPECT_EQ(testing::Unzip(files.Read("ABC@.ZIP")), expected);
  // The sound script goes into the archive alone: the folder gains the
  // archive and nothing else.
  const std::vector<std::string> names = files.Names();
  // A set makes the comparison independent of the order in which Names lists the files.
  const std::set<std::string> folder(names.begin(), names.end());
  // ABC!.RSF, the sound resource script, belongs in the folder. ABC!.RFS, the archive's own sound
  // script, differs by two swapped letters and must not be there.
  EXPECT_EQ(folder,
            (std::set<std::string>{"ep.def", "e1m1.map", "E1M2.MAP", "Pier.Art", "GULLS.RAW",
                                   "Crypt.Mid", "ABC!.INI", "ABC#.BAT", "ABC$.BAT", "ABC!.BAT",
                                   "ABC!.RSF", "ABC#.TXT", "ABCZ.BAT", "ABC!.ZIP", "ABC@.ZIP"}));
}

TEST(PortsArchiveRunTest, AloneItsLineFollowsTheZipScript) {
  MemoryFileSystem files;
  AddEpisode(files);
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--ports-zip", "ep.def"});
  ASSERT_EQ(outcome.status, 0) << outcome.console;
  // The two lines are adjacent, so no gap is left where the line of the --zip archive would stand.
  EXPECT_NE(outcome.console.find("     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n"
                                 "     ABC@.ZIP the episode for the game ports\n\n"),
            std::string::npos)
      << outcome.console;
  EXPECT_FALSE(files.Has("ABC!.ZIP"));
}

TEST(PortsArchiveRunTest, WithoutTheOptionNothingChanges) {
  // One folder is run with --zip and the other with no option, which shows that --zip alone does
  // not bring the ports archive along.
  MemoryFileSystem with_zip, plain;
  AddEpisode(with_zip);
  AddEpisode(plain);
  const RunOutcome zipped = testing::RunOnce(with_zip, {"abc"}, {"--zip", "ep.def"});
  const RunOutcome outcome = testing::RunOnce(plain, {"abc"}, {"ep.def"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(plain.Has("ABC@.ZIP"));
  EXPECT_FALSE(with_zip.Has("ABC@.ZIP"));
  EXPECT_EQ(outcome.console.find("game ports"), std::string::npos);
  EXPECT_EQ(zipped.console.find("game ports"), std::string::npos);
}

TEST(PortsArchiveRunTest, ASongThatIsNotAFileIsLeftOut) {
  MemoryFileSystem files;
  AddEpisode(files);
  // The song file has to go before the folder takes its name, which differs from it in letter case
  // alone.
  files.Delete("Crypt.Mid");
  files.AddFolder("CRYPT.MID");
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--ports-zip", "ep.def"});
  ASSERT_EQ(outcome.status, 0) << outcome.console;
  // Neither song may turn up: crypt is now a folder, and stock has no file. The run still
  // succeeds, since songs are optional.
  for (const auto& [name, content] : testing::Unzip(files.Read("ABC@.ZIP"))) {
    EXPECT_EQ(name.find(".MID"), std::string::npos) << name;
  }
}

TEST(PortsArchiveRunTest, FailuresNameTheFileAndKeepWhatCameBefore) {
  struct Case {
    const char* what;
    void (*prepare)(MemoryFileSystem&);
    const char* message;
    bool zipped;  // the archive of --zip, written before, packs none of the failing file
  } cases[] = {
      {"a member that cannot be read", [](MemoryFileSystem& f) { f.FailReadsOf("gulls.raw", 100); },
       " Cannot read GULLS.RAW.", false},
      {"art that cannot be read", [](MemoryFileSystem& f) { f.FailReadsOf("pier.art", 0); },
       " Cannot read PIER.ART.", false},
      // A song that opens is in the folder: a failure reading it is one.
      {"a song that cannot be read", [](MemoryFileSystem& f) { f.FailReadsOf("crypt.mid", 0); },
       " Cannot read CRYPT.MID.", true},
      {"an archive that cannot be created", [](MemoryFileSystem& f) { f.AddFolder("ABC@.ZIP"); },
       " Cannot create ABC@.ZIP.", true},
      {"an archive that cannot be written", [](MemoryFileSystem& f) { f.FailWritesTo("abc@.zip"); },
       " Cannot write ABC@.ZIP in full.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    AddEpisode(files);
    c.prepare(files);
    // Where a folder already holds the archive's name, no earlier archive can be placed there, so
    // that case expects no file of that name afterwards.
    const bool earlier = std::string(c.message) != " Cannot create ABC@.ZIP.";
    if (earlier) files.Add("abc@.zip", "an earlier archive");
    // With both options the --zip archive is written first. A sound or art file that cannot be
    // read therefore stops the run at that archive already, and neither archive comes about. The
    // song is packed by the ports archive alone, so its failure comes after ABC!.ZIP is complete.
    const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--zip", "--ports-zip", "ep.def"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.console.ends_with(kError + c.message + "\n\n")) << outcome.console;
    EXPECT_EQ(files.Has("ABC@.ZIP"), earlier);
    if (earlier) {
      // Holds for failures at either archive: those that stop the run before the ports archive is
      // begun, and those in the middle of writing it.
      EXPECT_EQ(files.Read("ABC@.ZIP"), "an earlier archive");
    }
    // Everything written before it, the zip script included, stays; the
    // summary that follows does not come.
    for (const char* name :
         {"ABC#.BAT", "ABC$.BAT", "ABC!.RSF", "ABC#.TXT", "ABC!.INI", "ABC!.BAT", "ABCZ.BAT"}) {
      EXPECT_TRUE(files.Has(name)) << name;
    }
    EXPECT_EQ(files.Has("ABC!.ZIP"), c.zipped);
    // The sound script must not be left in the folder by a failed run either.
    EXPECT_FALSE(files.Has("ABC!.RFS"));
    EXPECT_EQ(outcome.console.find("Files Created"), std::string::npos);
  }
}

// A sound number the ports' sound script cannot hold is refused before any
// file is written, as a fault in the definition is; without the option the
// run takes it as it always has.
TEST(PortsArchiveRunTest, ASoundNumberTooHighIsRefusedBeforeAnythingIsWritten) {
  // 1e300 reads as a number but lies far above 2147483647. It is the second sound, behind a valid
  // one, and all files exist, so the number is the one thing that can stop the run.
  auto episode = [](MemoryFileSystem& files) {
    files.Add("ep.def", "[map]\r\ne1m1 \"one\"\r\n[snd]\r\n12000 howl\r\n1e300 gulls\r\n[end]\r\n");
    files.Add("E1M1.MAP", "map");
    files.Add("HOWL.RAW", "howl");
    files.Add("GULLS.RAW", "gulls");
  };
  MemoryFileSystem files;
  episode(files);
  // Taken before the run and compared afterwards, so a file created or deleted on the way to the
  // refusal would show.
  const std::vector<std::string> before = files.Names();
  const RunOutcome outcome = testing::RunOnce(files, {"abc"}, {"--ports-zip", "ep.def"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(testing::ErrorMessage(outcome),
            " Sound number too high for the ports (entry 2 under SND section)");
  EXPECT_EQ(files.Names(), before);

  // A second, untouched folder keeps this run independent of the refused one.
  MemoryFileSystem plain;
  episode(plain);
  EXPECT_EQ(testing::RunOnce(plain, {"abc"}, {"ep.def"}).status, 0);
}

}  // namespace
}  // namespace moldux
