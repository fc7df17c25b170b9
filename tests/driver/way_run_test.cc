// Whole runs and checks of definitions with a [way] section, in a folder in
// memory: each refused entry stops the run with its error line and nothing
// written, and --check reports it as the error at that entry's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/episode_check.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux {
namespace {

using testing::ErrorMessage;
using testing::MemoryFileSystem;
using testing::RunOutcome;

// The length is given because of the zero byte in the middle: without it the string would end
// after 4 of its 9 bytes.
const std::string kMapFile("BLM\x1A\x00\x07map", 9);
// Starts with "SMK2", one of the two beginnings the check accepts for a video.
const std::string kVideo = "SMK2 a video";
// Again a length for the zero bytes: 4 for "RIFF", 4 for the size and 4 for "WAVE" make 12. The
// rest is added as ordinary text.
const std::string kSound = std::string("RIFF\x04\x00\x00\x00WAVE", 12) + "fmt ";

// Three maps (lines 4 to 6), then the way entries from line 8 on.
std::string WithWay(const std::string& way, const std::string& maps = "") {
  return "[epi]\r\nRoutes\r\n[map]\r\ne1m1 \"One\"\r\ne1m2 \"Two\"\r\ne1m3 \"Three\"\r\n" + maps +
         "[way]\r\n" + way + "[end]\r\n";
}

void AddEpisode(MemoryFileSystem& files, const std::string& definition) {
  files.Add("EP.DEF", definition);
  // END.MAP serves the case that lists a map END, whose report must hold one finding and so no
  // missing map. In the other cases it lies there unlisted, which brings no finding.
  for (const char* name : {"E1M1.MAP", "E1M2.MAP", "E1M3.MAP", "END.MAP"})
    files.Add(name, kMapFile);
  files.Add("INTRO.SMK", kVideo);
  files.Add("INTRO.WAV", kSound);
}

// As with --keep-case: no note on the letter case.
std::string Check(MemoryFileSystem& files) {
  // The first name is the one to open in the folder, the second the one that findings start with,
  // as in "ep.def:8:".
  return CheckReport(CheckEpisode("EP.DEF", "ep.def", files, TextCase::kAsWritten));
}

TEST(WayRunTest, RefusedEntriesStopTheRunAndAreTheCheckError) {
  struct Case {
    const char* what;
    std::string definition;
    const char* message;  // after the error prefix
    const char* finding;  // the check's line, without the file name
  } cases[] = {
      {"one word", WithWay("e1m1\r\n"), " Word missing (entry 1 under WAY section)",
       ":8: error: way entry \"e1m1\" has 1 word; a way entry is a map, then exit, secret or "
       "track and what it leads to or plays, or \"episode\", then opens, closes or bloodbath "
       "(entry 1 under the WAY section)"},
      {"an exit without a target", WithWay("e1m1 exit e1m2\r\ne1m2 exit\r\n"),
       " Word missing (entry 2 under WAY section)",
       ":9: error: way entry \"e1m2 exit\" has 2 words; an exit is the map, \"exit\" and the map "
       "it leads to (or \"end\") (entry 2 under the WAY section)"},
      {"a word too many", WithWay("episode opens intro intro now\r\n"),
       " Too many words (entry 1 under WAY section)",
       ":8: error: way entry \"episode opens intro intro now\" has 5 words; an opening is "
       "\"episode opens\", the video and its sound, without .SMK and .WAV (entry 1 under the WAY "
       "section)"},
      {"an unknown kind", WithWay("e1m1 goes e1m2\r\n"),
       " Unknown word (entry 1 under WAY section)",
       ":8: error: \"goes\" is no kind of way entry: a way entry is a map, then exit, secret or "
       "track and what it leads to or plays, or \"episode\", then opens, closes or bloodbath "
       "(entry 1 under the WAY section)"},
      {"an episode kind after a map", WithWay("e1m1 bloodbath\r\n"),
       " Unknown word (entry 1 under WAY section)",
       ":8: error: an entry with \"bloodbath\" starts with \"episode\", not \"e1m1\" (entry 1 "
       "under "
       "the WAY section)"},
      {"a map not in [map]", WithWay("e1m1 secret e1m9\r\n"),
       " Map not in MAP section (entry 1 under WAY section)",
       ":8: error: map \"E1M9\" is not in the [map] section (entry 1 under the WAY section)"},
      {"a map that [map] lists twice", WithWay("e1m3 track 4\r\n", "E1M3 \"Again\"\r\n"),
       " Map twice in MAP section (entry 1 under WAY section)",
       ":9: error: map E1M3 is listed twice in the [map] section, on line 6 and line 7, so the "
       "INI could not tell the two apart (entry 1 under the WAY section)"},
      {"end while a map is called END", WithWay("e1m3 exit end\r\n", "end \"Finale\"\r\n"),
       " END is also a map (entry 1 under WAY section)",
       ":9: error: \"end\" ends the episode, but the [map] section lists a map END too, on line "
       "7: give that map another name (entry 1 under the WAY section)"},
      {"track 100", WithWay("e1m1 track 100\r\n"), " Track not 1 to 99 (entry 1 under WAY section)",
       ":8: error: track \"100\" is not a whole number from 1 to 99 (entry 1 under the WAY "
       "section)"},
      {"track 1.5", WithWay("e1m1 track 1.5\r\n"), " Track not 1 to 99 (entry 1 under WAY section)",
       ":8: error: track \"1.5\" is not a whole number from 1 to 99 (entry 1 under the WAY "
       "section)"},
      {"an exit twice", WithWay("e1m1 exit e1m3\r\ne1m2 exit end\r\nE1M1 EXIT E1M2\r\n"),
       " Exit given twice (entry 3 under WAY section)",
       ":10: error: the exit of map E1M1 is given before, by entry 1 on line 8 (entry 3 under "
       "the WAY section)"},
      {"a secret exit twice", WithWay("e1m1 secret e1m3\r\ne1m1 secret e1m3\r\n"),
       " Secret exit given twice (entry 2 under WAY section)",
       ":9: error: the secret exit of map E1M1 is given before, by entry 1 on line 8 (entry 2 "
       "under the WAY section)"},
      {"an opening twice", WithWay("episode opens intro intro\r\nepisode opens intro intro\r\n"),
       " Opening given twice (entry 2 under WAY section)",
       ":9: error: the opening cutscene is given before, by entry 1 on line 8 (entry 2 under the "
       "WAY section)"},
      {"a video name with its extension", WithWay("episode closes intro.smk intro\r\n"),
       " Filename incorrect (entry 1 under WAY section)",
       ":8: error: video file name \"INTRO.SMK\" holds \".\": write the name without its "
       "extension (entry 1 under the WAY section)"},
      {"a sound name of 9 characters", WithWay("episode closes intro abcdefghi\r\n"),
       " Filename incorrect (entry 1 under WAY section)",
       ":8: error: sound file name \"ABCDEFGHI\" is 9 characters long; at most 8, without its "
       "extension (entry 1 under the WAY section)"},
      {"a sound name that starts with a digit", WithWay("episode opens intro 2intro\r\n"),
       " WAV name reads as a number (entry 1 under WAY section)",
       ":8: error: sound file name \"2INTRO\" starts with a number, and the ports read a "
       "cutscene's sound first as a resource number: give the file a name that starts with a "
       "letter (entry 1 under the WAY section)"},
      {"a video not in the folder", WithWay("episode opens opening intro\r\n"),
       " OPENING.SMK not found.",
       ":8: error: OPENING.SMK not found in the folder (entry 1 under the WAY section)"},
      {"a sound not in the folder", WithWay("episode closes intro outro\r\n"),
       " OUTRO.WAV not found.",
       ":8: error: OUTRO.WAV not found in the folder (entry 1 under the WAY section)"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    AddEpisode(files, c.definition);
    const RunOutcome outcome = testing::RunOnce(files);
    EXPECT_EQ(outcome.status, 1) << c.what;
    EXPECT_EQ(ErrorMessage(outcome), c.message) << c.what;
    // The INI stands for the output as a whole: a refused entry has to stop the run before it
    // writes.
    EXPECT_FALSE(files.Has("ABC!.INI")) << c.what;
    // The whole report is compared, so the refusal has to be the one finding. In "an exit twice",
    // entry 1 leaves map 2 without any exit leading to it, which the next test expects as a
    // warning; the total of 0 warnings shows that such findings do not join a refused entry.
    EXPECT_EQ(Check(files), "ep.def" + std::string(c.finding) + "\nmoldux: 1 error, 0 warnings\n")
        << c.what;
  }
}

// Each warning: the run goes through and writes what the warning says, and
// --check names it at its line. `lines` are the findings the check must show
// among its others.
TEST(WayRunTest, WarningsOfTheCheck) {
  std::string seventeen;
  for (int i = 4; i <= 17; ++i) seventeen += "m" + std::to_string(i) + " \"Map\"\r\n";
  struct Case {
    const char* what;
    std::string definition;
    std::vector<std::string> lines;
    // A map without an exit entry leads to the next one, and the last ends the episode; a secret
    // exit that is not given follows the normal one. So "e1m1 exit e1m3" writes 3 for both EndingA
    // and EndingB and leaves map 2 unreachable. "e1m3 exit e1m2" makes the path 1, 2, 3, 2 and so
    // on, which no map can leave for the end. An exit to the end writes no Ending line, so the
    // empty row follows the title at once.
    const char* in_ini;      // what the run's INI holds
    // False where the definition earns more findings than `lines` names. With "e1m2 secret end"
    // the maps 2 and 3 also lead round in a circle, but map 1 stands for all three.
    bool only_these = true;  // no other finding
  } cases[] = {
      {"a map no exit leads to",
       WithWay("e1m1 exit e1m3\r\n"),
       {"ep.def:5: warning: map 2 (E1M2): the player can never reach it: no exit leads to it"},
       "[E1M1]\r\nTitle = one\r\nEndingA =  3 \r\nEndingB =  3 \r\n"},
      {"a map only unreachable maps lead to",
       WithWay("e1m1 exit end\r\n"),
       {"ep.def:5: warning: map 2 (E1M2): the player can never reach it: no exit leads to it",
        "ep.def:6: warning: map 3 (E1M3): the player can never reach it: only maps the player "
        "cannot reach lead to it"},
       "[E1M1]\r\nTitle = one\r\n\r\n"},
      {"maps that never lead to the end",
       WithWay("e1m3 exit e1m2\r\n"),
       {"ep.def:4: warning: map 1 (E1M1): no path of exits leads from it to the end of the "
        "episode",
        "ep.def:5: warning: map 2 (E1M2): no path of exits leads from it to the end of the "
        "episode",
        "ep.def:6: warning: map 3 (E1M3): no path of exits leads from it to the end of the "
        "episode"},
       "[E1M3]\r\nTitle = three\r\nEndingA =  2 \r\nEndingB =  2 \r\n"},
      {"a secret exit reaches the end",
       WithWay("e1m3 exit e1m2\r\ne1m2 secret end\r\n"),
       {"ep.def:9: warning: the secret exit of map 2 (E1M2) is given as \"end\", but the ports "
        "cannot end an episode by a secret exit: without EndingB, NBlood and BloodGDX go on with "
        "the first map, so the INI gives it the normal exit, map 3 (E1M3); let the normal exit "
        "end the episode (entry 2 under the WAY section)",
        "ep.def:4: warning: map 1 (E1M1): no path of exits leads from it to the end of the "
        "episode"},
       "[E1M2]\r\nTitle = two\r\nEndingA =  3 \r\nEndingB =  3 \r\n",
       false},
      {"a secret exit to the end where the normal one ends",
       WithWay("e1m3 secret end\r\n"),
       {"ep.def:8: warning: the secret exit of map 3 (E1M3) is given as \"end\", but the ports "
        "cannot end an episode by a secret exit: without EndingB, NBlood and BloodGDX go on with "
        "the first map, and the INI has no EndingB, as the normal exit ends the episode; give "
        "the secret exit a map (entry 1 under the WAY section)"},
       "[E1M3]\r\nTitle = three\r\n\r\n"},
      {"exits to maps 16 and 17",
       WithWay("e1m1 secret m16\r\nm16 exit m17\r\n", seventeen),
       {"ep.def:22: warning: the secret exit of map 1 (E1M1) leads to map 16 (M16), which "
        "BloodGDX drops: it holds 15 maps per episode (the original game and Raze hold 16, "
        "NBlood 64) (entry 1 under the WAY section)",
        "ep.def:23: warning: the exit of map 16 (M16) leads to map 17 (M17), which the original "
        "game, Raze, BloodGDX and NBlood without its extensions drop: they hold 16 maps per "
        "episode (BloodGDX 15), and only NBlood with its extensions holds 64 (entry 2 under the "
        "WAY section)"},
       "[E1M1]\r\nTitle = one\r\nEndingA =  2 \r\nEndingB =  16 \r\n",
       false},
      {"BloodBath on the only episode",
       WithWay("episode bloodbath\r\n"),
       {"ep.def:8: warning: \"episode bloodbath\" offers the episode only in BloodBath, the "
        "multiplayer game, and it is the definition's only episode: the single-player game does "
        "not offer it (Raze hides it from its menu) (entry 1 under the WAY section)"},
       "Map3 = E1M3\r\nBloodBathOnly = 1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    AddEpisode(files, c.definition);
    // Added for every case, though just one lists these maps. In the other cases they must not add
    // a finding, or the totals below would be off.
    for (int i = 4; i <= 17; ++i) files.Add("M" + std::to_string(i) + ".MAP", kMapFile);
    const RunOutcome outcome = testing::RunOnce(files);
    EXPECT_EQ(outcome.status, 0) << c.what << ErrorMessage(outcome);
    // The text sought begins with the section's name where a map's exits matter, so the Ending
    // lines are known to belong to that map.
    EXPECT_NE(files.Read("ABC!.INI").find(c.in_ini), std::string::npos) << c.what;
    const std::string report = Check(files);
    for (const std::string& line : c.lines) {
      // With the line break the finding has to end here, so a longer one would not match.
      EXPECT_NE(report.find(line + "\n"), std::string::npos) << c.what << "\n" << report;
    }
    if (c.only_these) {
      // The total is compared with the number of expected lines, which rules out any further
      // finding. One line asks for "1 warning", three lines for "3 warnings".
      EXPECT_TRUE(report.ends_with("moldux: 0 errors, " + std::to_string(c.lines.size()) +
                                   (c.lines.size() == 1 ? " warning\n" : " warnings\n")))
          << c.what << "\n"
          << report;
    }
  }
}

// The cutscene files are judged by their headers.
TEST(WayRunTest, CutsceneFilesOfTheWrongKind) {
  MemoryFileSystem files;
  AddEpisode(files, WithWay("episode opens intro intro\r\n"));
  // With fitting headers the report is empty but for its total, so the two warnings below come
  // from the exchanged contents.
  EXPECT_EQ(Check(files), "moldux: 0 errors, 0 warnings\n");
  files.Add("INTRO.SMK", kSound);
  files.Add("INTRO.WAV", "SMK2");
  EXPECT_EQ(Check(files),
            "INTRO.SMK:1: warning: the file does not start as a Smacker video (\"SMK2\" or "
            "\"SMK4\"), so the game cannot show it\n"
            "INTRO.WAV:1: warning: the file does not start as a WAV file (\"RIFF\", then "
            "\"WAVE\"), so the game cannot play it\n"
            "moldux: 0 errors, 2 warnings\n");
}

// With way entries the reference file shows every map's exits, as the INI
// gives them, and is kept without sounds or quotes.
TEST(WayRunTest, TheReferenceFileShowsTheExits) {
  MemoryFileSystem files;
  // Map 1 has no exit entry, so its row shows the next map, 2, beside the secret exit to 3. Maps 2
  // and 3 have no secret exit of their own, and their rows repeat the normal one. The numbers are
  // places in the [map] section.
  AddEpisode(files, WithWay("e1m1 secret e1m3\r\ne1m2 exit end\r\ne1m3 exit e1m2\r\n"));
  const RunOutcome outcome = testing::RunOnce(files);
  ASSERT_EQ(outcome.status, 0) << ErrorMessage(outcome);
  const std::string reference = files.Read("ABC#.TXT");
  // Compared from the end, so the table has to be the last thing in the reference file.
  EXPECT_TRUE(
      reference.ends_with("==========================================\r\n"
                          "\r\n"
                          "--------------------------------\r\n"
                          "        EPISODE EXITS\r\n"
                          "--------------------------------\r\n"
                          "  map  name      exit        secret exit\r\n"
                          "   1   E1M1      2 E1M2      3 E1M3\r\n"
                          "   2   E1M2      end         end\r\n"
                          "   3   E1M3      2 E1M2      2 E1M2\r\n"))
      << reference;
  // There is no sound and no quote here, so it is the way entries that keep the file and its row
  // in the summary.
  EXPECT_NE(outcome.console.find("     ABC#.TXT reference file\n"), std::string::npos);
}

// The cutscene files are looked for after the sound files, and packed after
// the files packed without them.
TEST(WayRunTest, CutsceneFilesAreLookedForAndPackedLast) {
  MemoryFileSystem files;
  // A definition of its own with one map and one sound; "howl" stands for HOWL.RAW, which
  // AddEpisode does not add.
  AddEpisode(files,
             "[map]\r\ne1m1 \"One\"\r\n[snd]\r\n12000 howl\r\n[way]\r\n"
             "episode closes intro intro\r\n[end]\r\n");
  EXPECT_EQ(ErrorMessage(testing::RunOnce(files)), " HOWL.RAW not found.");
  // One byte is enough for the file to be found, and the second run uses the same folder.
  files.Add("HOWL.RAW", "\x80");
  const RunOutcome outcome = testing::RunOnce(files);
  ASSERT_EQ(outcome.status, 0) << ErrorMessage(outcome);
  const std::string script = files.Read("ABCZ.BAT");
  // Matched as one piece from ABC!.RSF to CLS, so nothing can stand between these commands and the
  // video comes before its sound.
  EXPECT_NE(script.find("PKZIP ABC! ABC!.RSF\r\nPKZIP ABC! INTRO.SMK\r\nPKZIP ABC! INTRO.WAV\r\n"
                        "CLS\r\n"),
            std::string::npos)
      << script;
}

}  // namespace
}  // namespace moldux
