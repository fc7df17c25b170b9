/*
 * Checks the episode checker by giving it small episodes held in memory and comparing its findings
 * word for word. A test fills its own MemoryFileSystem through AddCleanEpisode, then adds or
 * deletes files to bring in a fault, so the clean episode must go in first. CheckKept turns the
 * folder into findings, and Check turns those into the full report with its count line. Definition
 * puts a definition together section by section, and the line numbers in the expected texts follow
 * from the lines it writes. No state passes from one test to another.
 */
#include "diagnostics/episode_check.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

// Builds the start of an ART file: four 32-bit little-endian numbers, namely the version 1, the
// tile count, the first tile and the last tile. A few filler bytes follow. ArtHeader(256, 511)
// holds 1, 256, 256 and 511.
std::string ArtHeader(int first, int last) {
  std::string header;
  // The count includes both ends, so tiles 0 to 255 give 255 - 0 + 1 = 256.
  for (int value : {1, last - first + 1, first, last}) {
    // The lowest byte goes first whatever the byte order of the host: 256 becomes the bytes 0, 1,
    // 0, 0. The mask keeps one byte of the shifted value at a time.
    for (int i = 0; i < 4; ++i) header += static_cast<char>((value >> (8 * i)) & 0xff);
  }
  // The tail stands for tile data, so the file does not end right at its header. The expected
  // reports depend on the header numbers alone.
  return header + "tiles";
}

// The length is given because the text holds a zero byte, at which a plain C string would end. The
// two bytes after the signature are the map version, minor part first, so 0 and 7 mean version
// 7.00.
const std::string kMap("BLM\x1A\x00\x07rest of the map", 20);

// An episode with nothing to report: every rule met, every file fit.
void AddCleanEpisode(MemoryFileSystem& files) {
  // The definition is stored as EP.DEF, the name CheckKept opens. It also shows what must pass
  // unreported: a comment line before the first tag, a map entry without a song, and 12000, the
  // lowest sound number allowed.
  files.Add("EP.DEF",
            "; a clean episode\r\n"
            "[epi]\r\nThe Clean Episode\r\n"
            "[map]\r\ne1m1 \"First Map\" song\r\ne2m2 \"Second Map\"\r\n"
            "[art]\r\n000 myart\r\n"
            "[snd]\r\n12000 howl\r\n"
            "[end]\r\n");
  // The maps, the art file and the sound are the files the definition names. A test that keeps
  // these names in its own definition needs to add no files for them.
  files.Add("E1M1.MAP", kMap);
  files.Add("E2M2.MAP", kMap);
  // The art file and the TILES file it replaces hold the same tile range, 0 to 255. If they
  // differed, the range warning would turn up in every test that uses the clean episode.
  files.Add("MYART.ART", ArtHeader(0, 255));
  files.Add("TILES000.ART", ArtHeader(0, 255));
  // Five unsigned 8-bit samples around the middle value 0x80. The file must not be empty and must
  // not start like a WAV file, as both give a warning.
  files.Add("HOWL.RAW", "\x80\x90\xa0\x90\x80");
  // The second message is in double quotes because it holds a comma, which would otherwise split
  // it in two. E2M2 has no quote file, which is no finding, so quote files are optional.
  files.Add("E1M1.QUO",
            "[aut]\r\nA. Mapper\r\n[quo]\r\n01 The door is locked.\r\n"
            "\"02 Find the key, then come back.\"\r\n[end]\r\n");
}

// The findings as with --keep-case, where no note about the letter case
// comes (the note has tests of its own).
std::vector<Finding> CheckKept(MemoryFileSystem& files, const std::string& shown = "ep.def") {
  // The file read is EP.DEF in every call; shown only sets the name that findings on the
  // definition carry. That lets a test use a typed path or control bytes without storing a file
  // under that name.
  return CheckEpisode("EP.DEF", shown, files, TextCase::kAsWritten);
}

// Gives the whole report as one text: the formatted findings, then the count line. Tests that need
// single findings or the exit status call CheckKept instead.
std::string Check(MemoryFileSystem& files, const std::string& shown = "ep.def") {
  return CheckReport(CheckKept(files, shown));
}

// Joins the sections in a fixed order and ends with [end]. Each argument must bring its own line
// ends. The defaults name the art file and the sound of the clean episode, so a test can change
// the title and maps alone.
std::string Definition(const std::string& epi, const std::string& maps,
                       const std::string& art = "000 myart\r\n",
                       const std::string& sounds = "12000 howl\r\n") {
  return "[epi]\r\n" + epi + "[map]\r\n" + maps + "[art]\r\n" + art + "[snd]\r\n" + sounds +
         "[end]\r\n";
}

// Two lines for the two maps of the clean episode. Another number of lines would shift the art and
// sound line numbers in the expected reports.
const char* const kMaps = "e1m1 \"First Map\" song\r\ne2m2 \"Second Map\"\r\n";

// The baseline for the other tests: as the untouched episode gives an empty report, a finding
// elsewhere comes from what that test changed.
TEST(EpisodeCheckTest, CleanEpisodeHasNoFindings) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  EXPECT_EQ(Check(files), "moldux: 0 errors, 0 warnings\n");
  // The status is 0 without findings; DefinitionErrors holds the other side, 1 when there is an
  // error.
  EXPECT_EQ(CheckStatus(CheckKept(files)), 0);
}

// Every limit met exactly: 15 maps, message 32, an author of 31 and a message
// of 63 characters, two art entries and two sounds that share nothing.
TEST(EpisodeCheckTest, LimitsMetExactlyGiveNoFindings) {
  // Each value here sits on the last step before a finding, so a limit that is off by one in the
  // strict direction makes this test fail.
  MemoryFileSystem files;
  AddCleanEpisode(files);
  std::string maps;
  // Fifteen is the smallest of the map limits, that of BloodGDX; a sixteenth map would already
  // give a warning.
  for (int i = 1; i <= 15; ++i) {
    const std::string name = "m" + std::to_string(i);
    maps += name + " \"Map\"\r\n";
    // The bytes 3 and 6 mean version 6.03, and version 6 is accepted like 7. The name is stored in
    // lower case and still found.
    files.Add(name + ".map", std::string("BLM\x1A\x03\x06", 6));
  }
  // The two art entries have different TILES numbers and the two sounds differ in both number and
  // file, so none of the warnings about repeated entries applies.
  files.Add("EP.DEF", Definition("T\r\n", maps, "000 myart\r\n001 other\r\n",
                                 "12000 howl\r\n12001 bark\r\n"));
  // The second art entry replaces TILES001.ART, so both files get the same range, 256 to 511.
  files.Add("OTHER.ART", ArtHeader(256, 511));
  files.Add("TILES001.ART", ArtHeader(256, 511));
  // One sample is enough for a sound that counts as not empty.
  files.Add("BARK.RAW", "\x80");
  // M1 is the first map of this definition, so this quote file is read. Message 32 needs trigger
  // command 95, one below the 96 at which NBlood ends the game.
  files.Add("M1.QUO", "[aut]\r\n" + std::string(31, 'a') + "\r\n[quo]\r\n32 " +
                          std::string(63, 'm') + "\r\n[end]\r\n");
  EXPECT_EQ(Check(files), "moldux: 0 errors, 0 warnings\n");
}

// Maps beyond what the ports read: BloodGDX takes 15, the original game and
// Raze 16, NBlood 64.
TEST(EpisodeCheckTest, MapsBeyondWhatThePortsRead) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  std::string maps;
  // Seventeen maps pass both steps: map 16 is too many for BloodGDX only, map 17 for the original
  // game and Raze too.
  for (int i = 1; i <= 17; ++i) {
    const std::string name = "m" + std::to_string(i);
    // Map 16 is written in brackets to look like a tag, which puts two warnings on one line; they
    // are joined into one finding. The file itself is added under the plain name, for the second
    // half of the test.
    maps += (i == 16 ? "[" + name + "]" : name) + " \"Map\"\r\n";
    files.Add(name + ".map", std::string("BLM\x1A\x03\x06", 6));
  }
  files.Add("EP.DEF", Definition("T\r\n", maps));
  EXPECT_EQ(Check(files),
            "ep.def:19: warning: \"[m16] \"Map\"\" is not a tag, so it is read as a map entry of "
            "the [map] section (the tags are [epi], [map], [art], [snd], [way] and [end], and "
            "only their first five characters count); map 16 of 17: BloodGDX reads 15 maps per "
            "episode and "
            "drops it (the original game and Raze read 16, NBlood 64)\n"
            "ep.def:19: error: map file name \"[M16]\" holds \"[\", which a DOS file name cannot "
            "hold or the script lines would break on (entry 16 under the MAP section)\n"
            "ep.def:20: warning: map 17 of 17: the original game and Raze (16 maps per episode) "
            "and BloodGDX (15) drop it; NBlood reads it (64 maps per episode, 16 in a build "
            "without its extensions)\n"
            "moldux: 1 error, 2 warnings\n");
  // Takes the brackets off map 16, so the tag warning and the file name error must go while both
  // map count warnings stay. The replace changes maps itself; 5 is the length of "[m16]".
  files.Add("EP.DEF", Definition("T\r\n", maps.replace(maps.find("[m16]"), 5, "m16")));
  EXPECT_EQ(Check(files),
            "ep.def:19: warning: map 16 of 17: BloodGDX reads 15 maps per episode and drops it "
            "(the original game and Raze read 16, NBlood 64)\n"
            "ep.def:20: warning: map 17 of 17: the original game and Raze (16 maps per episode) "
            "and BloodGDX (15) drop it; NBlood reads it (64 maps per episode, 16 in a build "
            "without its extensions)\n"
            "moldux: 0 errors, 2 warnings\n");
}

TEST(EpisodeCheckTest, ReadsOnlyAndWritesNothing) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  // A copy of the folder's names from before the run, so that a file the check creates, removes or
  // renames shows up as a difference.
  const std::vector<std::string> before = files.Names();
  // Only the effect on the folder matters here, so the report is dropped.
  Check(files);
  EXPECT_EQ(files.Names(), before);
}

// Each case changes one file of the clean episode; the report is exact.
struct Case {
  // Shown when the case fails, since many cases share one test.
  const char* name;
  // A name from the clean episode, so that the content takes that file's place.
  const char* file;
  // A std::string with its own length, because some contents hold zero bytes, such as the WAV
  // header.
  std::string content;
  // The whole report, count line included, so an extra finding fails the case as well as a missing
  // one.
  std::string report;
};

// Runs the cases independently: each starts from a new clean episode, so a file changed by one
// case cannot affect the next.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    MemoryFileSystem files;
    AddCleanEpisode(files);
    // Comes after AddCleanEpisode because it has to replace the clean file of the same name.
    files.Add(c.file, c.content);
    // EXPECT rather than ASSERT, so the remaining cases still run after one fails.
    EXPECT_EQ(Check(files), c.report) << c.name;
  }
}

// Tags are compared by their first five characters. "[maps]" begins with "[maps" and "[art ]" with
// "[art ", and neither equals the real tag, so they are read as ordinary fields of the section
// they stand in.
TEST(EpisodeCheckTest, DefinitionWarnings) {
  RunCases({
      {"a field like a tag in the [epi] section", "EP.DEF",
       "[epi]\r\nThe Title\r\n[maps]\r\n[map]\r\ne1m1 \"M\"\r\n[end]\r\n",
       "ep.def:3: warning: \"[maps]\" is not a tag, so it is read as the episode title in the "
       "[epi] section (the tags are [epi], [map], [art], [snd], [way] and [end], and only their "
       "first "
       "five characters count)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a field like a tag before the first tag", "EP.DEF",
       "[mpa]\r\n[epi]\r\nT\r\n[map]\r\ne1m1 \"M\"\r\n[end]\r\n",
       "ep.def:1: warning: \"[mpa]\" is not a tag, so it is passed over, like everything before "
       "the first tag (the tags are [epi], [map], [art], [snd], [way] and [end], and only their "
       "first "
       "five characters count)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a field like a tag among the maps", "EP.DEF",
       Definition("T\r\n", "e1m1 \"M\"\r\n[art ]\r\n"),
       "ep.def:5: warning: \"[art ]\" is not a tag, so it is read as a map entry of the [map] "
       "section (the tags are [epi], [map], [art], [snd], [way] and [end], and only their first "
       "five "
       "characters count)\n"
       "ep.def:5: error: map file name \"[ART\" holds \"[\", which a DOS file name cannot hold "
       "or the script lines would break on (entry 2 under the MAP section)\n"
       "moldux: 1 error, 1 warning\n"},
      {"two art entries for one TILES file", "EP.DEF",
       Definition("T\r\n", kMaps, "000 myart\r\n000 myart\r\n"),
       "ep.def:8: warning: art entry 2 replaces TILES000.ART, as entry 1 on line 7 does: only "
       "the first art file reaches the game (DOS will not rename a file onto a name that is "
       "taken)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"sounds sharing a number and a file", "EP.DEF",
       Definition("T\r\n", kMaps, "000 myart\r\n", "12000 howl\r\n12000 howl\r\n"),
       "ep.def:10: warning: sound number 12000 is given before, by entry 1 on line 9: the game "
       "can play only one sound under one number; sound file HOWL.RAW is named before, by entry "
       "1 on line 9: the sound archive takes a file once, so one of the two numbers may be left "
       "without its sound (entry 2 under the SND section)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"one sound entry with every fault, each pointing at its own entry", "EP.DEF",
       Definition("T\r\n", kMaps, "000 myart\r\n", "12001 howl\r\n12000 howl\r\n1.2e4 howl\r\n"),
       "ep.def:10: warning: sound file HOWL.RAW is named before, by entry 1 on line 9: the sound "
       "archive takes a file once, so one of the two numbers may be left without its sound "
       "(entry 2 under the SND section)\n"
       "ep.def:11: warning: sound number \"1.2e4\" is not five plain digits: the sound "
       "resource script gets it as it stands, where the archiver expects a whole number; sound "
       "number 12000 is given before, by entry 2 on line 10: the game can play only one sound "
       "under one number; sound file HOWL.RAW is named before, by entry 1 on line 9: the sound "
       "archive takes a file once, so one of the two numbers may be left without its sound "
       "(entry 3 under the SND section)\n"
       "moldux: 0 errors, 2 warnings\n"},
      {"a sound number that is not five digits", "EP.DEF",
       Definition("T\r\n", kMaps, "000 myart\r\n", "1.3e4 howl\r\n"),
       "ep.def:9: warning: sound number \"1.3e4\" is not five plain digits: the sound resource "
       "script gets it as it stands, where the archiver expects a whole number (entry 1 under "
       "the SND section)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"no title", "EP.DEF", "[map]\r\ne1m1 \"First Map\"\r\n[end]\r\n",
       "ep.def:1: warning: the episode has no title: the INI gets an empty \"Title =\" line\n"
       "moldux: 0 errors, 1 warning\n"},
      {"an [epi] section without a title", "EP.DEF",
       "; no title\r\n[epi]\r\n[map]\r\ne1m1 \"First Map\"\r\n[end]\r\n",
       "ep.def:2: warning: the episode has no title: the INI gets an empty \"Title =\" line\n"
       "moldux: 0 errors, 1 warning\n"},
  });
}

}  // namespace
}  // namespace moldux

namespace moldux {
namespace {

// The definition's own error is the first one a run would stop at, worded
// with the lengths and limits; nothing after it in the definition is judged.
TEST(EpisodeCheckTest, DefinitionErrors) {
  const std::string head = "[epi]\r\nT\r\n[map]\r\ne1m1 \"A\"\r\n";
  std::string full_art = "[art]\r\n";
  for (int i = 0; i < 26; ++i) full_art += "000 myart\r\n";
  struct ErrorCase {
    // The complete definition, which replaces that of the clean episode.
    std::string definition;
    // The formatted findings without the last line end, which the comparison adds. A case with
    // several missing files lists them in the order the check returns them.
    std::string finding;
  } cases[] = {
      {head, "ep.def:4: error: the definition ends without its [end] mark"},
      {head + "\x1a[end]\r\n",
       "ep.def:4: error: the definition ends without its [end] mark (a byte 26, Ctrl-Z, ends the "
       "input there; nothing after it is read)"},
      {"[epi]\r\nThe Title That Is Far Too Long\r\n[map]\r\ne1m1 \"A\"\r\n[end]\r\n",
       "ep.def:2: error: episode title is 30 characters long; at most 25"},
      {full_art + "[map]\r\ne1m1 \"A\"\r\n[end]\r\n",
       "ep.def:29: error: too many art entries: the [art] list already holds 26, the most it "
       "can, and no entry of any section may follow then (entry 1 under the MAP section)"},
      {"[epi]\r\nT\r\n[map]\r\ne1m1 \"A\"\r\nlongmapname \"B\"\r\n[end]\r\n",
       "ep.def:5: error: map file name \"LONGMAPNAME\" is 11 characters long; at most 8 (entry 2 "
       "under the MAP section)"},
      {"[epi]\r\nT\r\n[map]\r\ne1m1 \"A title well over the limit\"\r\n[end]\r\n",
       "ep.def:4: error: map title is 27 characters long; at most 25 (entry 1 under the MAP "
       "section)"},
      {"[epi]\r\nT\r\n[map]\r\ne1m1 \"A\" toolongsong\r\n[end]\r\n",
       "ep.def:4: error: song name \"toolongsong\" is 11 characters long; at most 8 (entry 1 under "
       "the MAP section)"},
      {head + "[art]\r\n000 longartname\r\n[end]\r\n",
       "ep.def:6: error: art entry is 15 characters long; at most 12: three characters of the "
       "TILES number, a separator and the art file name (entry 1 under the ART section)"},
      {head + "[art]\r\n000 a|b\r\n[end]\r\n",
       "ep.def:6: error: art file name \"A|B\" holds \"|\", which the DOS and Windows command "
       "interpreters would act on in the scripts (entry 1 under the ART section)"},
      {head + "[snd]\r\n12000 longsoundnam\r\n[end]\r\n",
       "ep.def:6: error: sound entry is 18 characters long; at most 14: the five-digit sound "
       "number, a separator and the sound file name (entry 1 under the SND section)"},
      {head + "[snd]\r\n11000 howl\r\n[end]\r\n",
       "ep.def:6: error: sound number \"11000\" is 11000; at least 12000 (entry 1 under the SND "
       "section)"},
      {head + "[snd]\r\n1e999 howl\r\n[end]\r\n",
       "ep.def:6: error: sound number \"1e999\" cannot be read (number beyond the range of a "
       "double) (entry 1 under the SND section)"},
      {head + "[snd]\r\n12000 a/b\r\n[end]\r\n",
       "ep.def:6: error: sound file name \"A/B\" holds \"/\", and a name must not reach outside "
       "the episode's folder (entry 1 under the SND section)"},
      {"[epi]\r\nT\r\n[art]\r\n000 myart\r\n[end]\r\n",
       "ep.def:5: error: no maps defined: an episode needs at least one map entry under [map]"},
      {"[epi]\r\nT\r\n[map]\r\ne1m1 \"A\"\r\nnomap \"X\"\r\n[art]\r\n000 noart\r\n[snd]\r\n"
       "12000 nosnd\r\n[end]\r\n",
       "ep.def:5: error: NOMAP.MAP not found in the folder (entry 2 under the MAP section)\n"
       "ep.def:7: error: NOART.ART not found in the folder (entry 1 under the ART section)\n"
       "ep.def:9: error: NOSND.RAW not found in the folder (entry 1 under the SND section)"},
      // The run looks for the map files first: its error comes first, the
      // further missing files after it, by line.
      {"[epi]\r\nT\r\n[snd]\r\n12000 nosnd\r\n[art]\r\n000 noart\r\n[map]\r\ne1m1 \"A\"\r\n"
       "nomap \"X\"\r\n[end]\r\n",
       "ep.def:9: error: NOMAP.MAP not found in the folder (entry 2 under the MAP section)\n"
       "ep.def:4: error: NOSND.RAW not found in the folder (entry 1 under the SND section)\n"
       "ep.def:6: error: NOART.ART not found in the folder (entry 1 under the ART section)"},
      // After a definition error the run never looks for the files.
      {"[epi]\r\nT\r\n[map]\r\nnomap \"A\"\r\n[art]\r\n000 noart\r\n[snd]\r\n"
       "11000 nosnd\r\n[end]\r\n",
       "ep.def:8: error: sound number \"11000\" is 11000; at least 12000 (entry 1 under the SND "
       "section)"},
      // A map entry without a blank before its title has an empty name: no
      // file of its own is looked for.
      {"[epi]\r\nT\r\n[map]\r\ne1m1\r\n[end]\r\n",
       "ep.def:4: error: map entry has no title in double quotes: a map entry is the map file "
       "name, a blank, the title in double quotes and the song (entry 1 under the MAP section)"},
      {"[epi]\r\nT\r\n[map]\r\ne1,m1 \"A\"\r\n[end]\r\n",
       "ep.def:4: error: map entry has no title in double quotes: a map entry is the map file "
       "name, a blank, the title in double quotes and the song (entry 1 under the MAP section); "
       "a comma on its line ends this field there"},
  };
  for (const ErrorCase& c : cases) {
    MemoryFileSystem files;
    AddCleanEpisode(files);
    // The other clean files stay in the folder, so a file is missing only when the case names one
    // that was never added, such as NOMAP.MAP.
    files.Add("EP.DEF", c.definition);
    const std::vector<Finding> findings = CheckKept(files);
    std::string shown;
    // The findings are joined without the count line, so the expected texts hold only the findings
    // themselves.
    for (const Finding& finding : findings) shown += FormatFinding(finding);
    EXPECT_EQ(shown, c.finding + "\n") << c.definition;
    // An error makes the status 1, however many further findings there are.
    EXPECT_EQ(CheckStatus(findings), 1) << c.definition;
  }
  // A folder without any file, not even the definition. The finding then has no line number, as
  // nothing was read, and names the definition as shown.
  MemoryFileSystem empty;
  EXPECT_EQ(Check(empty),
            "ep.def: error: cannot open the definition file (No such file or directory)\n"
            "moldux: 1 error, 0 warnings\n");  // The name as typed, with its control bytes shown as
                                               // "?" so that they
  // cannot act on the terminal.
  EXPECT_EQ(Check(empty, "\x1b]2;pwn\x07\x7f.def"),
            "?]2;pwn??.def: error: cannot open the definition file (No such file or directory)\n"
            "moldux: 1 error, 0 warnings\n");
}

// The issue's own example: a tag typo makes the map lines episode titles,
// and the warning says why before the run's error.
TEST(EpisodeCheckTest, WarningsBeforeTheErrorStay) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  files.Add("EP.DEF", "[epi]\r\nT\r\n[maps]\r\ne1m1 \"The Haunted Pier Boardwalk\"\r\n[end]\r\n");
  EXPECT_EQ(
      Check(files),
      "ep.def:3: warning: \"[maps]\" is not a tag, so it is read as the episode title in the "
      "[epi] section (the tags are [epi], [map], [art], [snd], [way] and [end], and only their "
      "first five characters count)\n"
      "ep.def:4: error: episode title is 33 characters long; at most 25\n"
      "moldux: 1 error, 1 warning\n");
}

// After an error in the sound entries the maps and art are decoded: their
// files are still judged.
TEST(EpisodeCheckTest, DecodedListsAreJudgedAfterAnError) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  files.Add("EP.DEF", Definition("T\r\n", kMaps, "000 myart\r\n", "11000 howl\r\n"));
  // Message 33 is the first one above the limit. The trigger command is the message number plus
  // 63, so 33 gives 96.
  files.Add("E1M1.QUO", "[quo]\r\n33 late\r\n[end]\r\n");
  files.Add("MYART.ART", "junk");
  // An empty sound would give a warning if it were judged. None is expected, because the sound
  // list was refused and its files are not looked at.
  files.Add("HOWL.RAW", "");
  EXPECT_EQ(Check(files),
            "ep.def:9: error: sound number \"11000\" is 11000; at least 12000 (entry 1 under the "
            "SND section)\n"
            "E1M1.QUO:2: warning: message 33 is above 32, and NBlood keeps 32 messages per map; "
            "it needs trigger command 96, and NBlood ends the game on commands 96 and above\n"
            "MYART.ART:1: warning: the file has no ART header (its first 32-bit little-endian "
            "number, the version, is 1 in an ART file), so the game cannot read its tiles\n"
            "moldux: 1 error, 2 warnings\n");
}

// A map title refused after the map file names were read: the quote and map
// files are judged, the art and sounds (never decoded) are not.
TEST(EpisodeCheckTest, MapFilesAreJudgedAfterATitleError) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  // The title has 27 characters, two above the limit. The file name before it has been read by
  // then, which is enough to find E1M1.QUO and E1M1.MAP.
  files.Add("EP.DEF", Definition("T\r\n", "e1m1 \"A title well over the limit\"\r\n"));
  files.Add("E1M1.QUO", "[quo]\r\n33 late\r\n[end]\r\n");
  // A broken art file that must stay unreported: its entry comes after the error and is never
  // decoded.
  files.Add("MYART.ART", "junk");
  EXPECT_EQ(Check(files),
            "ep.def:4: error: map title is 27 characters long; at most 25 (entry 1 under the MAP "
            "section)\n"
            "E1M1.QUO:2: warning: message 33 is above 32, and NBlood keeps 32 messages per map; "
            "it needs trigger command 96, and NBlood ends the game on commands 96 and above\n"
            "moldux: 1 error, 1 warning\n");
}

// Covers what the check says about a quote file. These are all warnings, so the error count stays
// 0 even where reading breaks off, as at 1e999.
TEST(EpisodeCheckTest, QuoteFileWarnings) {
  RunCases({
      {"fields before [quo]", "E1M1.QUO", "intro\r\n01 early\r\n[quo]\r\n01 x y\r\n[end]\r\n",
       "E1M1.QUO:1: warning: \"intro\" comes before [quo] and is passed over: only fields after "
       "[quo] are messages\n"
       "E1M1.QUO:2: warning: \"01 early\" comes before [quo] and is passed over: only fields "
       "after [quo] are messages\n"
       "moldux: 0 errors, 2 warnings\n"},
      {"a long author", "E1M1.QUO",
       "[aut]\r\nAn Author Whose Name Is Far Too Long\r\n[quo]\r\n01 x y\r\n[end]\r\n",
       "E1M1.QUO:2: warning: author is 36 characters long, and NBlood shows 31\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a field like a mark", "E1M1.QUO", "[quo]\r\n[quote]\r\n01 x y\r\n[end]\r\n",
       "E1M1.QUO:2: warning: \"[quote]\" is not a mark of a quote file ([aut], [quo] and [end], "
       "of which only the first five characters count), so it is passed over\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a field like a mark taken as the author", "E1M1.QUO",
       "[aut]\r\n[author]\r\n[quo]\r\n[end]\r\n",
       "E1M1.QUO:2: warning: \"[author]\" is not a mark of a quote file ([aut], [quo] and [end], "
       "of which only the first five characters count), so it is taken as the author\n"
       "moldux: 0 errors, 1 warning\n"},
      {"message numbers from 33 on", "E1M1.QUO",
       "[quo]\r\n32 last\r\n33 thirty-three\r\n37 thirty-seven\r\n100 hundred\r\n[end]\r\n",
       "E1M1.QUO:3: warning: message 33 is above 32, and NBlood keeps 32 messages per map; it "
       "needs trigger command 96, and NBlood ends the game on commands 96 and above\n"
       "E1M1.QUO:4: warning: message 37 is above 32, and NBlood keeps 32 messages per map; it "
       "needs trigger command 100, and NBlood ends the game on commands 96 and above; it shows "
       "on the reference sheet as command 10, but the trigger needs 100\n"
       "E1M1.QUO:5: warning: message 100 goes into the INI as Message10; it is above 32, and "
       "NBlood keeps 32 messages per map; it needs trigger command 163, and NBlood ends the "
       "game on commands 96 and above; it shows on the reference sheet as command 16, but the "
       "trigger needs 163\n"
       "moldux: 0 errors, 3 warnings\n"},
      {"a message number given twice", "E1M1.QUO", "[quo]\r\n01 one\r\n\r\n01 again\r\n[end]\r\n",
       "E1M1.QUO:4: warning: message 1 gives Message1 again, as line 2 does, and the game keeps "
       "only one of them\n"
       "moldux: 0 errors, 1 warning\n"},
      {"the tail of a message split by a comma", "E1M1.QUO",
       "[quo]\r\n01 first, tail of it\r\n[end]\r\n",
       "E1M1.QUO:2: warning: \"tail of it\" has no leading number, so it becomes Message0, which "
       "no trigger shows; most often it is the tail of a message that an unquoted comma split "
       "(put such a message in double quotes)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"numbers the INI key changes", "E1M1.QUO",
       "[quo]\r\n00 zero\r\n1.5 half\r\n-5 neg\r\n[end]\r\n",
       "E1M1.QUO:2: warning: message 0 goes into the INI as Message0, which no trigger shows\n"
       "E1M1.QUO:3: warning: message 1.5 goes into the INI as Message1.\n"
       "E1M1.QUO:4: warning: message -5 goes into the INI as Message5\n"
       "moldux: 0 errors, 3 warnings\n"},
      {"a long message", "E1M1.QUO", "[quo]\r\n02 " + std::string(64, 'x') + "\r\n[end]\r\n",
       "E1M1.QUO:2: warning: message 2 is 64 characters long, and NBlood shows 63\n"
       "moldux: 0 errors, 1 warning\n"},
      {"no [end] mark", "E1M1.QUO", "[quo]\r\n01 fine\r\n",
       "E1M1.QUO:2: warning: the file ends without its [end] mark\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a byte 26 before the [end] mark", "E1M1.QUO", "[quo]\r\n01 fine\r\n\x1a[end]\r\n",
       "E1M1.QUO:2: warning: the file ends without its [end] mark (a byte 26, Ctrl-Z, ends the "
       "input there; nothing after it is read)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"an unreadable number", "E1M1.QUO", "[quo]\r\n01 fine\r\n1e999 big\r\n02 lost\r\n[end]\r\n",
       "E1M1.QUO:3: warning: the message number cannot be read (number beyond the range of a "
       "double), so this field and the rest of the file are never read\n"
       "moldux: 0 errors, 1 warning\n"},
  });
}

TEST(EpisodeCheckTest, AssetWarnings) {
  // Contents with control or zero bytes are given with their length. In a map the minor version
  // comes first, so the bytes 3 and 5 read as 5.03. The version 6 case expects an empty report,
  // which keeps the version warning from catching too much. An ART file holding junk gets the
  // header warning only, since there is no range to compare.
  RunCases({
      {"no map signature", "E1M1.MAP", "not a map",
       "E1M1.MAP:1: warning: the file does not start with the Blood map signature (\"BLM\" and "
       "byte 26), so it is not a Blood map and the game cannot load it\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a map version other than 6 or 7", "E1M1.MAP", std::string("BLM\x1A\x03\x05", 6),
       "E1M1.MAP:1: warning: the file is map version 5.03, and Blood loads versions 6 and 7 "
       "(retail maps are 7.00)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a map cut after its signature", "E1M1.MAP", std::string("BLM\x1A", 4),
       "E1M1.MAP:1: warning: the file ends after the Blood map signature, without the map "
       "version\n"
       "moldux: 0 errors, 1 warning\n"},
      {"version 6 maps are fine", "E2M2.MAP", std::string("BLM\x1A\x03\x06", 6),
       "moldux: 0 errors, 0 warnings\n"},
      {"no ART header", "MYART.ART", "junk",
       "MYART.ART:1: warning: the file has no ART header (its first 32-bit little-endian number, "
       "the version, is 1 in an ART file), so the game cannot read its tiles\n"
       "moldux: 0 errors, 1 warning\n"},
      {"another tile range than the stock file", "MYART.ART", ArtHeader(256, 511),
       "MYART.ART:1: warning: the file holds tiles 256 to 511, but TILES000.ART, which it "
       "replaces, holds tiles 0 to 255\n"
       "moldux: 0 errors, 1 warning\n"},
      {"an empty sound", "HOWL.RAW", "",
       "HOWL.RAW:1: warning: the file is empty, so the sound is silent (the game plays raw 8-bit "
       "unsigned mono samples at 22050 Hz)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a WAV sound", "HOWL.RAW", std::string("RIFF\x10\0\0\0WAVEfmt ", 16),
       "HOWL.RAW:1: warning: the file is a WAV file, but the game plays raw 8-bit unsigned mono "
       "samples at 22050 Hz, so its header and samples come out as noise\n"
       "moldux: 0 errors, 1 warning\n"},
  });
}

// Without the stock TILES file there is no range to compare with.
TEST(EpisodeCheckTest, TileRangesNeedTheStockFile) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  // With TILES000.ART in place this range, 256 to 511 against 0 to 255, would give a warning.
  files.Add("MYART.ART", ArtHeader(256, 511));
  // The missing TILES file is no finding either; the comparison is just left out.
  files.Delete("TILES000.ART");
  EXPECT_EQ(Check(files), "moldux: 0 errors, 0 warnings\n");
}

// Two entries with one art file for two TILES files: the range is compared
// for each entry, the header judged once.
TEST(EpisodeCheckTest, TileRangesAreComparedPerEntry) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  files.Add("EP.DEF", Definition("T\r\n", kMaps, "000 myart\r\n001 myart\r\n001 myart\r\n"));
  // Other tiles than MYART.ART holds, so that one art file fits one of its entries and not the
  // other.
  files.Add("TILES001.ART", ArtHeader(256, 511));
  EXPECT_EQ(Check(files),
            "ep.def:9: warning: art entry 3 replaces TILES001.ART, as entry 2 on line 8 does: "
            "only the first art file reaches the game (DOS will not rename a file onto a name "
            "that is taken)\n"
            "MYART.ART:1: warning: the file holds tiles 0 to 255, but TILES001.ART, which it "
            "replaces, holds tiles 256 to 511\n"
            "moldux: 0 errors, 2 warnings\n");
  // Without a header there is no range, so the range warning goes. The header warning comes once,
  // although three entries name the file.
  files.Add("MYART.ART", "junk");
  EXPECT_EQ(Check(files),
            "ep.def:9: warning: art entry 3 replaces TILES001.ART, as entry 2 on line 8 does: "
            "only the first art file reaches the game (DOS will not rename a file onto a name "
            "that is taken)\n"
            "MYART.ART:1: warning: the file has no ART header (its first 32-bit little-endian "
            "number, the version, is 1 in an ART file), so the game cannot read its tiles\n"
            "moldux: 0 errors, 2 warnings\n");
}

// Quote and asset files are shown by the name the folder holds them by; the
// definition by the name the user typed. Lines count CR LF, CR and LF alike.
TEST(EpisodeCheckTest, NamesAsFoundAndEveryLineEnd) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  // The upper-case files are removed first, so the lower-case names added below are the only ones
  // the folder has for this map.
  files.Delete("E1M1.QUO");
  files.Delete("E1M1.MAP");
  files.Add("e1m1.quo", "[quo]\n01 a b\r33 late\r\n[end]");
  files.Add("e1m1.Map", "junk");
  files.Add("EP.DEF", "[epi]\nT\r[map]\r\ne1m1 \"A\"\n\r\n[snd]\n11000 howl\r[end]\r\n");
  // The typed name, folder included, appears in the definition's finding as it stands, while the
  // other two findings use the names stored in the folder.
  EXPECT_EQ(Check(files, "Episodes/My.Def"),
            "Episodes/My.Def:7: error: sound number \"11000\" is 11000; at least 12000 (entry 1 "
            "under the SND section)\n"
            "e1m1.quo:3: warning: message 33 is above 32, and NBlood keeps 32 messages per map; "
            "it needs trigger command 96, and NBlood ends the game on commands 96 and above\n"
            "e1m1.Map:1: warning: the file does not start with the Blood map signature (\"BLM\" "
            "and byte 26), so it is not a Blood map and the game cannot load it\n"
            "moldux: 1 error, 2 warnings\n");
}

// A file shows 1000 warnings; the rest are counted on one line and in the
// count line. An error is never held back.
TEST(EpisodeCheckTest, ManyWarningsInAFileAreSummedUp) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  std::string quotes = "[quo]\r\n";
  // The first entry is fine and each of the other 1004 repeats it, so there are 1004 warnings:
  // 1000 shown and 4 summed up.
  for (int i = 0; i < 1005; ++i) quotes += "01 again\r\n";
  files.Add("E1M1.QUO", quotes + "[end]\r\n");
  std::vector<Finding> findings = CheckKept(files);
  // ASSERT, because the lines below index into the list and must not run when it is shorter. The
  // size is 1000 warnings plus the line that sums up the rest.
  ASSERT_EQ(findings.size(), 1001u);
  EXPECT_EQ(findings[999].line, 1002u);
  EXPECT_EQ(FormatFinding(findings.back()),
            "E1M1.QUO: warning: 4 more warnings in this file are not shown (at most 1000 per "
            "file)\n");
  // The count takes in the 4 warnings that are not shown, not just the entries of the list.
  EXPECT_EQ(CountLine(findings), "moldux: 0 errors, 1004 warnings\n");

  std::string definition = "[epi]\r\n";
  for (int i = 0; i < 1002; ++i) definition += "[x]\r\n";
  files.Add("EP.DEF", definition + "A title far beyond the limit\r\n[end]\r\n");
  findings = CheckKept(files);
  // 1000 warnings, the error and the line for the 2 warnings held back.
  ASSERT_EQ(findings.size(), 1002u);
  // The error keeps its place after the 1000 shown warnings and comes before the summary line.
  EXPECT_EQ(FormatFinding(findings[1000]),
            "ep.def:1004: error: episode title is 28 characters long; at most 25\n");
  EXPECT_EQ(CountLine(findings), "moldux: 1 error, 1002 warnings\n");
}

// A map named twice has its quote and map file judged once.
TEST(EpisodeCheckTest, SharedFilesAreJudgedOnce) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  // Both entries lead to the same two files, each of which has one fault below.
  files.Add("EP.DEF", Definition("T\r\n", "e1m1 \"A\"\r\ne1m1 \"B\"\r\n"));
  files.Add("E1M1.QUO", "[quo]\r\n33 late\r\n[end]\r\n");
  files.Add("E1M1.MAP", "junk");
  const std::vector<Finding> findings = CheckKept(files);
  // Judging the files once per entry would give five findings instead of three. ASSERT guards the
  // indexing that follows.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].file, "ep.def");  // the map listed twice
  // The quote file's findings come before those of the map file.
  EXPECT_EQ(findings[1].file, "E1M1.QUO");
  EXPECT_EQ(findings[2].file, "E1M1.MAP");
}

}  // namespace
}  // namespace moldux
