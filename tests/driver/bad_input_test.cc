// Whole runs on definitions that are odd, hostile or at their limits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

using testing::ErrorMessage;
using testing::RunOutcome;

// Puts the definition in as EP.DEF together with one map, one art and one sound file, so that the
// names the tests use (e1m1, art1, boom) refer to files that exist. The caller owns `files` and
// can look in it afterwards for what the run wrote. The default answer "abc" is why the tests look
// for ABC!.INI; a test that passes its own answers must expect other names.
RunOutcome RunDefinition(MemoryFileSystem& files, const std::string& definition,
                         std::vector<std::string> typed = {"abc"}) {
  files.Add("EP.DEF", definition);
  for (const char* name : {"E1M1.MAP", "ART1.ART", "BOOM.RAW"}) files.Add(name, "x");
  return testing::RunOnce(files, std::move(typed));
}

// A map section with one entry and deliberately no [end]. A test appends further sections or the
// end mark itself, and an entry added straight after it becomes entry 2 of the same section.
const std::string kMap = "[map]\r\ne1m1 \"one\"\r\n";

// A run of `definition` ends with the error line `message` before the INI.
void ExpectRefused(const std::string& what, const std::string& definition,
                   const std::string& message) {
  MemoryFileSystem files;
  const RunOutcome outcome = RunDefinition(files, definition);
  EXPECT_EQ(outcome.status, 1) << what;
  EXPECT_EQ(ErrorMessage(outcome), message) << what;
  // The name depends on the default answer "abc" in RunDefinition. If that default changed and
  // this line did not, the check would pass whatever the run wrote.
  EXPECT_FALSE(files.Has("ABC!.INI")) << what;
}

TEST(BadInputTest, DefinitionsThatAreRefused) {
  // Built by length because a NUL in a string literal ends the text when the literal is appended
  // as a C string, and the bytes after it would be lost.
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string definition;
    const char* message;
  } cases[] = {
      {"byte 26 before the end mark", kMap + "\x1a[end]\r\n",
       " Definition file ends without its [END] mark."},
      {"byte 26 inside a quoted title", "[map]\r\ne1m1 \"o\x1ane\"\r\n[end]\r\n",
       " Definition file ends without its [END] mark."},
      {"map name with a slash", "[map]\r\n../e1m1 \"one\"\r\n[end]\r\n",
       " Filename incorrect (entry 1 under MAP section)"},
      {"map name with a backslash", kMap + "e\\1 \"two\"\r\n[end]\r\n",
       " Filename incorrect (entry 2 under MAP section)"},
      {"art name with a colon", kMap + "[art]\r\n000 c:art\r\n[end]\r\n",
       " Filename incorrect (entry 1 under ART section)"},
      {"TILES name with a slash", kMap + "[art]\r\n0/0 art1\r\n[end]\r\n",
       " Filename incorrect (entry 1 under ART section)"},
      {"sound name with a backslash", kMap + "[snd]\r\n12000 a\\b\r\n[end]\r\n",
       " Filename incorrect (entry 1 under SND section)"},
      {"sound number beyond a double", kMap + "[snd]\r\n9e999 boom\r\n[end]\r\n",
       " Sound number unreadable (entry 1 under SND section)"},
      // Characters the command interpreters act on would change the scripts.
      {"art name with a command separator", kMap + "[art]\r\n000 a&calc\r\n[end]\r\n",
       " Filename incorrect (entry 1 under ART section)"},
      {"map name with a redirection", "[map]\r\ne1>m1 \"one\"\r\n[end]\r\n",
       " Filename incorrect (entry 1 under MAP section)"},
      {"sound name with a variable", kMap + "[snd]\r\n12000 %path%\r\n[end]\r\n",
       " Filename incorrect (entry 1 under SND section)"},
      {"art name with a line end from a quoted field", kMap + "[art]\r\n\"000 a\rb\"\r\n[end]\r\n",
       " Filename incorrect (entry 1 under ART section)"},
      {"sound number with a line end", kMap + "[snd]\r\n\"12e\r3 boom\"\r\n[end]\r\n",
       " Sound number unreadable (entry 1 under SND section)"},
      {"a 27th map",
       "[map]\r\n" +
           [] {
             std::string maps;
             // Counting from 0 to 26 gives 27 entries, one more than the 26 a list can hold.
             for (int i = 0; i < 27; ++i) maps += "e1m1 \"t\"\r\n";
             return maps;
           }() +
           "[end]\r\n",
       " Too many MAP files."},
      {"nothing but garbage after a NUL tag", "[m" + nul + "ap]\r\n\xff\xfe\x01\x02\r\n[end]",
       " MAP title (entry 1 under MAP section)"},
  };
  for (const Case& c : cases) ExpectRefused(c.what, c.definition, c.message);
}

TEST(BadInputTest, DefinitionsThatAreAccepted) {
  const std::string nul(1, '\0');
  // Each turn opens [snd] and then [map], so 5000 turns give 10000 tags and the text ends inside a
  // map section. The "e1m1" entry appended in the table below therefore lands under [map], not
  // [snd].
  std::string many_sections;
  for (int i = 0; i < 5000; ++i)
    many_sections += "[snd]\r\n; comment " + std::to_string(i) + "\r\n[map]\r\n";
  struct Case {
    const char* what;
    std::string definition;
    // A piece of the INI that must appear somewhere in it. Where the piece ends in an empty line
    // after Map1, it also shows that no Map2 line follows directly, so nothing behind the end mark
    // was taken as a map.
    const char* in_ini;
  } cases[] = {
      {"NUL bytes inside names and tags",
       "[m" + nul + "ap]\r\ne1" + nul + "m1 \"o" + nul + "ne\"\r\n[end]",
       "[E1M1]\r\nTitle = one\r\n"},
      {"byte 26 after the end mark", kMap + "[end]\x1a garbage", "Map1 = E1M1\r\n"},
      {"garbage after the end mark", kMap + "[end]\r\n\xff\xfe[map]\r\nx\r\n\x00\x01",
       "Map1 = E1M1\r\n\r\n"},
      {"a line of a megabyte", ";" + std::string(1 << 20, 'x') + "\r\n" + kMap + "[end]", "[E1M1]"},
      {"thousands of sections and comments", many_sections + "e1m1 \"one\"\r\n[end]\r\n",
       "Map1 = E1M1\r\n\r\n"},
      {"CR-only line ends", "[map]\re1m1 \"one\" song\r[end]\r", "Song = song\r\n"},
      {"LF-only line ends", "[map]\ne1m1 \"one\" song\n[end]\n", "Song = song\r\n"},
      {"episode title with line ends from a quoted field",
       "[epi]\r\n\"two\r\nlines\"\r\n" + kMap + "[end]\r\n", "Title = two  lines\r\nMap1"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    const RunOutcome outcome = RunDefinition(files, c.definition);
    EXPECT_EQ(outcome.status, 0) << c.what << "\n" << ErrorMessage(outcome);
    EXPECT_NE(files.Read("ABC!.INI").find(c.in_ini), std::string::npos) << c.what;
  }
}

// Every character a DOS file name cannot hold or the command interpreters act
// on, in each kind of name. A comma reaches an entry only through a quoted
// field, and a map file name ends at its first blank.
TEST(BadInputTest, NamesThatTheScriptsCannotCarry) {
  struct Case {
    std::string what;
    std::string definition;
    std::string message;
  };
  std::vector<Case> cases;
  for (char c : std::string(" \"*+,./:;<=>?[\\]|&^%")) {
    const std::string shown = std::string("\"") + c + "\"";
    // Quotes the whole line for a comma, which would otherwise split the entry into two fields.
    // For "000 a,b" the definition holds the line "000 a,b" inside quotes, and for any other
    // character the bare text.
    auto entry = [c](std::string text) {
      return c == ',' ? "\"" + text + "\"\r\n" : text + "\r\n";
    };
    if (c != ' ') {
      // With a comma the entry gets quoted as a whole, and a quoted title inside it would close
      // that field early, so the title is left out. A plus sign gives e1+m1 "one", while a comma
      // gives "e1,m1 " with the quotes around everything.
      const std::string map = std::string("e1") + c + "m1 " + (c == ',' ? "" : "\"one\"");
      cases.push_back({"map name with " + shown, "[map]\r\n" + entry(map) + "[end]\r\n",
                       " Filename incorrect (entry 1 under MAP section)"});
    }
    cases.push_back({"art name with " + shown,
                     kMap + "[art]\r\n" + entry(std::string("000 a") + c + "b") + "[end]\r\n",
                     " Filename incorrect (entry 1 under ART section)"});
    // Here the character sits in the number, as in "0+0 art1". That number becomes part of a file
    // name, such as TILES124.ART, so the expected message is the one for a bad file name and not
    // one for a bad number.
    cases.push_back({"TILES name with " + shown,
                     kMap + "[art]\r\n" + entry(std::string("0") + c + "0 art1") + "[end]\r\n",
                     " Filename incorrect (entry 1 under ART section)"});
    cases.push_back({"sound name with " + shown,
                     kMap + "[snd]\r\n" + entry(std::string("12000 a") + c + "b") + "[end]\r\n",
                     " Filename incorrect (entry 1 under SND section)"});
  }
  // Each of these starts with the readable number 2e4 and goes wrong only after it. They check
  // that a number is judged up to its end, not accepted for its leading digits.
  for (const char* number : {"2e4;x", "2e4\"", "2e4:x", "2e4 \""}) {
    cases.push_back({std::string("sound number ") + number,
                     kMap + "[snd]\r\n" + number + " boom\r\n[end]\r\n",
                     " Sound number unreadable (entry 1 under SND section)"});
  }
  for (const Case& c : cases) ExpectRefused(c.what, c.definition, c.message);
}

// An answer the scripts cannot carry, or the tools would misread, is
// refused at the prompt like a comma outside quotes: "Redo from start", then
// the next answer is taken.
TEST(BadInputTest, ProjectNamesThatAreRefused) {
  // Besides single characters the list covers a quoted comma, device names in mixed case and in
  // quotes, a leading "-" or "@", control characters, and bytes above 127 both as UTF-8 and as
  // single bytes.
  const char* const refused[] = {
      "r&d",    "50%",   "a|b",       "a>b",     "a<b",    "^x",      "a\"b",        "my ep",
      "a.b",    "*",     "..",        "\"a,b\"", "a,b",    "a+b",     "a;b",         "a=b",
      "a?b",    "[a]",   "a/b",       "a\\b",    "c:x",    "a\x1b]2", "a\tb",        "conin",
      "Conout", "CLOCK", "\"clock\"", "-d",      "--help", "@list",   "caf\xc3\xa9", "\xe9t\xe9",
  };
  const std::string prompt = "  Enter project name (max 7 characters)? ";
  for (const char* answer : refused) {
    MemoryFileSystem files;
    // "ok" is the answer that gets accepted, so every case must take exactly two reads, finish
    // with status 0 and name its files after OK. A refused word that slipped through would stop at
    // one read.
    const RunOutcome outcome = RunDefinition(files, kMap + "[end]\r\n", {answer, "ok"});
    EXPECT_EQ(outcome.status, 0) << answer;
    EXPECT_EQ(outcome.reads, 2) << answer;
    EXPECT_NE(outcome.console.find("\nRedo from start\n" + prompt + "ok\n"), std::string::npos)
        << answer << "\n"
        << outcome.console;
    EXPECT_TRUE(files.Has("OK!.INI")) << answer;
  }
}

// A list may hold 26 entries only when no entry field follows its 26th, so 26
// in every list at once is refused with the list that filled up first.
std::string FullLists(int count) {
  std::string definition = "[map]\r\n";
  for (int i = 0; i < count; ++i) definition += "e1m1 \"t\"\r\n";
  definition += "[art]\r\n";
  // Starting at 100 keeps each number three digits long and different. With a count of 25 the last
  // one is 124, which the test below finds again as TILES124.ART.
  for (int i = 0; i < count; ++i) definition += std::to_string(100 + i) + " art1\r\n";
  definition += "[snd]\r\n";
  for (int i = 0; i < count; ++i) definition += std::to_string(12000 + i) + " boom\r\n";
  return definition;
}

TEST(BadInputTest, FullListsAtOnce) {
  MemoryFileSystem refused;
  // The 26th map is followed by art entries here, so the map list is the one that overflows
  // although all three lists have the same length.
  const RunOutcome all = RunDefinition(refused, FullLists(26) + "[end]\r\n");
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(ErrorMessage(all), " Too many MAP files.");

  MemoryFileSystem files;
  // A second [map] section continues the first one: 25 maps plus this entry make 26. Only a
  // comment and the end mark come after it, so the full list is accepted.
  const RunOutcome outcome = RunDefinition(
      files, FullLists(25) + "[map]\r\ne1m1 \"last\"\r\n; only tags follow\r\n[end]\r\n");
  ASSERT_EQ(outcome.status, 0) << ErrorMessage(outcome);
  EXPECT_NE(outcome.console.find(
                "        Art: 25 \n       Maps: 26 \n     Quotes: 0 \n     Sounds: 25 \n"),
            std::string::npos);
  // These three lines look for the last entry of each list, which would be the first to go
  // missing: map 26, tile file 100 + 24 = 124 and sound 12000 + 24 = 12024.
  EXPECT_NE(files.Read("ABC!.INI").find("Map26 = E1M1\r\n"), std::string::npos);
  EXPECT_NE(files.Read("ABC#.BAT").find("REN ART1.ART TILES124.ART\r\n"), std::string::npos);
  EXPECT_NE(files.Read("ABC!.RSF").find(" as 12024: "), std::string::npos);
}

TEST(BadInputTest, RandomBytesNeverCrashTheRun) {
  // The fixed seed makes the generator give the same sequence on each run, so a round number
  // printed by a failure leads back to the same bytes.
  std::mt19937 random(20261222);
  for (int round = 0; round < 200; ++round) {
    // The length runs from 0 to 1999, so an empty definition is possible too.
    std::string bytes(static_cast<std::size_t>(random() % 2000), '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    // Pure noise seldom forms a section tag, so odd rounds place the bytes inside a map section
    // that is opened and closed properly, which lets them reach the reading of entries.
    if (round % 2) bytes = "[map]\r\n" + bytes + "\r\n[end]\r\n";
    MemoryFileSystem files;
    const RunOutcome outcome = RunDefinition(files, bytes);
    EXPECT_TRUE(outcome.status == 0 || outcome.status == 1);
    // Status and message must agree in both directions: a failed run has to say why, and a
    // completed run must not leave an error line.
    EXPECT_EQ(outcome.status == 1, !ErrorMessage(outcome).empty()) << "round " << round;
  }
}

}  // namespace
}  // namespace moldux
