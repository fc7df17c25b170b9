/*
 * Exercises DecodeEntries, which splits the raw text of map, art and sound entries into file
 * names, titles, songs and sound numbers, writing the parts back into the same definition. Faults
 * end decoding with a message that gives the entry's position, counted from 1, and its section.
 * Decoding runs in passes over whole lists, so which fault is reported depends on the pass that
 * finds it as well as on its place in the list. The table of failures covers both the limits and
 * that order.
 */
#include "definition/entry_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_failure.h"

namespace moldux {
namespace {

// The member order matters, because the cases fill it by position: maps, then art, then sounds.
struct Texts {
  std::vector<std::string> maps;
  std::vector<std::string> art;
  std::vector<std::string> sounds;
};

// Sets entry_text alone. With written_text left empty, titles are taken from entry_text, in
// whatever case the test wrote them.
EpisodeDefinition DefinitionOf(const Texts& texts) {
  EpisodeDefinition definition;
  for (const std::string& text : texts.maps) definition.maps.emplace_back().entry_text = text;
  for (const std::string& text : texts.art) definition.art.emplace_back().entry_text = text;
  for (const std::string& text : texts.sounds) definition.sounds.emplace_back().entry_text = text;
  return definition;
}

// The failure message of decoding, or "accepted".
std::string Outcome(const Texts& texts) {
  EpisodeDefinition definition = DefinitionOf(texts);
  try {
    DecodeEntries(definition);
  } catch (const RunFailure& failure) {
    return failure.Message();
  }
  return "accepted";
}

// A map entry that passes the checks. Art and sound cases include it because a definition without
// maps fails in its own right and would hide an "accepted" result.
const std::string kMap = "e1m1 \"title\" song";

TEST(EntryDecoderTest, SplitsMapEntries) {
  struct Case {
    std::string text;
    std::string map_file_name, title, song;
  };
  // The map file name is the text before the first blank, in upper case. The title lies between
  // the first two double quotes, and the song is what follows the second one, without the blanks
  // around it. So in e1m1 "t" "s" the title is t and the song is "s" with its quotes. A title and
  // a song may both be empty.
  const Case cases[] = {
      {"e1m1 \"the title\" song", "E1M1", "the title", "song"},
      {"e1m1 \"\"", "E1M1", "", ""},
      {"e1m1 \"t\"     ", "E1M1", "t", ""},
      {"e1m1 \"t\"\tsong", "E1M1", "t", "\tsong"},  // a TAB is not a blank here
      {"e1m1 \"t\" \"s\"", "E1M1", "t", "\"s\""},   // a third quote belongs to the song
      {"e1m1 \"t\" s g", "E1M1", "t", "s g"},
      {"\"title\"", "", "title", ""},           // no blank: no map file name
      {"abcdefgh \"t\"", "ABCDEFGH", "t", ""},  // eight characters pass
      {"m \"" + std::string(25, 'x') + "\"", "M", std::string(25, 'x'), ""},
  };
  for (const Case& c : cases) {
    EpisodeDefinition definition = DefinitionOf({{c.text}, {}, {}});
    DecodeEntries(definition);
    const MapEntry& map = definition.maps[0];
    EXPECT_EQ(map.map_file_name, c.map_file_name) << c.text;
    EXPECT_EQ(map.title, c.title) << c.text;
    EXPECT_EQ(map.song, c.song) << c.text;
    // Decoding leaves the raw entry as it was.
    EXPECT_EQ(map.entry_text, c.text);
  }
}

TEST(EntryDecoderTest, TitleComesFromTheWrittenTextWhenKept) {
  EpisodeDefinition definition = DefinitionOf({{"e1m1 \"x y\" s"}, {}, {}});
  // Differs from entry_text in letter case alone, so the expectations show which of the two texts
  // each part was read from.
  definition.maps[0].written_text = "E1m1 \"X Y\" S";
  DecodeEntries(definition);
  const MapEntry& map = definition.maps[0];
  EXPECT_EQ(map.map_file_name, "E1M1");
  EXPECT_EQ(map.title, "X Y");
  EXPECT_EQ(map.song, "s");  // a file name: read as always
}

TEST(EntryDecoderTest, SplitsArtAndSoundEntries) {
  EpisodeDefinition definition =
      DefinitionOf({{kMap}, {"004 ramp", "ab", "012 longname", "01x"}, {"12000 scream", "12000"}});
  DecodeEntries(definition);
  // Art entries are cut at fixed columns: three characters go behind TILES, the fourth is a
  // separator and the rest is the art file name in upper case. "004 ramp" gives TILES004 and RAMP.
  // The characters behind TILES keep their case, and a short entry such as "ab" yields an empty
  // name instead of a failure.
  const std::vector<std::pair<std::string, std::string>> art = {
      {"TILES004", "RAMP"}, {"TILESab", ""}, {"TILES012", "LONGNAME"}, {"TILES01x", ""}};
  for (std::size_t i = 0; i < art.size(); ++i) {
    EXPECT_EQ(definition.art[i].tiles_file_name, art[i].first) << i;
    EXPECT_EQ(definition.art[i].art_file_name, art[i].second) << i;
  }
  // Sound entries work the same way with five columns for the number, so a text of just those five
  // leaves the name empty.
  EXPECT_EQ(definition.sounds[0].number_text, "12000");
  EXPECT_EQ(definition.sounds[0].sound_name, "SCREAM");
  EXPECT_EQ(definition.sounds[1].sound_name, "");
}

TEST(EntryDecoderTest, EveryArtEntryOfAFullList) {
  Texts texts{{kMap}, {}, {}};
  // Starting at 100 keeps the number at three digits for all 26 entries, which the fixed columns
  // need: the last text is "125 art25".
  for (int n = 0; n < 26; ++n)
    texts.art.push_back(std::to_string(100 + n) + " art" + std::to_string(n));
  EpisodeDefinition definition = DefinitionOf(texts);
  DecodeEntries(definition);
  ASSERT_EQ(definition.art.size(), 26u);
  EXPECT_EQ(definition.art[25].tiles_file_name, "TILES125");
  EXPECT_EQ(definition.art[25].art_file_name, "ART25");
}

struct FailureCase {
  const char* what;
  Texts texts;
  std::string outcome;
};

// The longest title that passes, and one character more. These strings and kMap must stay above
// the table: objects in one source file are constructed in the order they are written, and the
// table copies them.
const std::string k25 = std::string(25, 't');
const std::string k26 = std::string(26, 't');

// Length limits follow from the columns: an art entry may have 3 + 1 + 8 = 12 characters, a sound
// entry 5 + 1 + 8 = 14. The five number columns are read as a numeric value that must be at least
// 12000, so 1.2e4 passes and 2e4xy counts as 20000. The value is judged before stray marks are:
// 1e3;x is 1000 and too low, while 2e4;x is high enough and is then refused as unreadable.
const FailureCase kFailureCases[] = {
    {"all good", {{kMap}, {"004 ramp"}, {"12000 boom"}}, "accepted"},
    {"map file name of 9",
     {{kMap, "abcdefghi \"t\""}, {}, {}},
     " Filename incorrect (entry 2 under MAP section)"},
    {"map file name with a folder",
     {{"..\\e1m1 \"t\""}, {}, {}},
     " Filename incorrect (entry 1 under MAP section)"},
    {"map file name with a slash",
     {{"a/b \"t\""}, {}, {}},
     " Filename incorrect (entry 1 under MAP section)"},
    {"map file name with a drive",
     {{"c:e1 \"t\""}, {}, {}},
     " Filename incorrect (entry 1 under MAP section)"},
    {"first blank inside the title",  // the map file name would hold a double quote
     {{"e1\"x y\" s"}, {}, {}},
     " Filename incorrect (entry 1 under MAP section)"},
    {"map file name with an extension",
     {{"e1m1.map \"t\""}, {}, {}},
     " Filename incorrect (entry 1 under MAP section)"},
    {"art file name with a blank",
     {{kMap}, {"000 crypt ar"}, {}},
     " Filename incorrect (entry 1 under ART section)"},
    {"TILES name with a blank",
     {{kMap}, {"00  ramp"}, {}},
     " Filename incorrect (entry 1 under ART section)"},
    {"sound name with a double quote",
     {{kMap}, {}, {"12000 ho\"wl"}},
     " Filename incorrect (entry 1 under SND section)"},
    {"sound number with a semicolon",
     {{kMap}, {}, {"2e4;x a"}},
     " Sound number unreadable (entry 1 under SND section)"},
    {"sound number with a double quote",
     {{kMap}, {}, {"2e4\" a"}},
     " Sound number unreadable (entry 1 under SND section)"},
    {"sound number with a colon",
     {{kMap}, {}, {"2e4:x a"}},
     " Sound number unreadable (entry 1 under SND section)"},
    {"a low number is reported before its text",
     {{kMap}, {}, {"1e3;x a"}},
     " Sound number too low (entry 1 under SND section)"},
    {"no title", {{kMap, kMap, "e1m3 song"}, {}, {}}, " MAP title (entry 3 under MAP section)"},
    {"one quote", {{"e1m1 \"title song"}, {}, {}}, " MAP title (entry 1 under MAP section)"},
    {"title of 26",
     {{"e1 \"" + k26 + "\""}, {}, {}},
     " MAP title to long (entry 1 under MAP section)"},
    {"title of 25", {{"e1 \"" + k25 + "\""}, {}, {}}, "accepted"},
    {"song of 9",
     {{"e1 \"t\" abcdefghi"}, {}, {}},
     " MIDI filename too long (entry 1 under MID section)"},
    {"song of 8 with a slash is no file name", {{"e1 \"t\" ab/defgh"}, {}, {}}, "accepted"},
    {"art entry of 13",
     {{kMap}, {"004 ramp", "004 abcdefghi"}, {}},
     " ART filename too long (entry 2 under ART section)"},
    {"art entry of 12", {{kMap}, {"004 abcdefgh"}, {}}, "accepted"},
    {"art file name with a folder",
     {{kMap}, {"004 ..\\ramp"}, {}},
     " Filename incorrect (entry 1 under ART section)"},
    {"TILES name with a folder",
     {{kMap}, {"../ ramp"}, {}},
     " Filename incorrect (entry 1 under ART section)"},
    {"the separator is never examined", {{kMap}, {"004/ramp"}, {}}, "accepted"},
    {"sound entry of 15",
     {{kMap}, {}, {"12000 abcdefghi"}},
     " Sound filename too long (entry 1 under SND section)"},
    {"sound entry of 14", {{kMap}, {}, {"12000 abcdefgh"}}, "accepted"},
    {"sound number 11999",
     {{kMap}, {}, {"12000 a", "11999 b"}},
     " Sound number too low (entry 2 under SND section)"},
    {"sound number 1.2e4", {{kMap}, {}, {"1.2e4 a"}}, "accepted"},
    {"sound number 2e4 and two more", {{kMap}, {}, {"2e4xy a"}}, "accepted"},
    {"negative sound number",
     {{kMap}, {}, {"-1200 a"}},
     " Sound number too low (entry 1 under SND section)"},
    {"a blank inside the number",
     {{kMap}, {}, {"1 200 a"}},
     " Sound number too low (entry 1 under SND section)"},
    {"letters for a number",
     {{kMap}, {}, {"abcde a"}},
     " Sound number too low (entry 1 under SND section)"},
    {"whole-number form",
     {{kMap}, {}, {"&H7FF a"}},
     " Sound number too low (entry 1 under SND section)"},
    {"sound number beyond a double",
     {{kMap}, {}, {"12000 a", "9e999 b"}},
     " Sound number unreadable (entry 2 under SND section)"},
    {"sound number with a refused type mark",
     {{kMap}, {}, {"1.5%x a"}},
     " Sound number unreadable (entry 1 under SND section)"},
    {"sound name with a folder",
     {{kMap}, {}, {"12000 a\\b"}},
     " Filename incorrect (entry 1 under SND section)"},
    {"no maps", {{}, {"004 ramp"}, {"12000 a"}}, " No maps defined!"},
    // Each pass goes through its whole list before the next pass starts.
    {"file names before titles",
     {{"e1", kMap, "abcdefghi \"t\""}, {}, {}},
     " Filename incorrect (entry 3 under MAP section)"},
    {"titles before songs",
     {{"e1 \"t\" abcdefghi", "e2 \"" + k26 + "\""}, {}, {}},
     " MAP title to long (entry 2 under MAP section)"},
    {"songs before art",
     {{"e1 \"t\" abcdefghi"}, {"004 abcdefghi"}, {}},
     " MIDI filename too long (entry 1 under MID section)"},
    {"art before sounds",
     {{kMap}, {"004 abcdefghi"}, {"1 a"}},
     " ART filename too long (entry 1 under ART section)"},
    {"a faulty art entry before no maps",
     {{}, {"004 abcdefghi"}, {}},
     " ART filename too long (entry 1 under ART section)"},
    {"the length of a sound entry before its number",
     {{kMap}, {}, {"1 abcdefghijklm"}},
     " Sound filename too long (entry 1 under SND section)"},
};

TEST(EntryDecoderTest, FailuresAndTheirOrder) {
  // The passes run over map file names, titles, songs, art and then sounds. A bad file name in
  // entry 3 therefore wins over a missing title in entry 1, and a faulty art entry is reported
  // even when there are no maps. Within one sound entry, length is checked before the number.
  for (const FailureCase& c : kFailureCases) {
    EXPECT_EQ(Outcome(c.texts), c.outcome) << c.what;
  }
}

TEST(EntryDecoderTest, EntryNumbersOfTwoDigits) {
  Texts texts;
  // Eleven good entries come before "e12". Having no blank, it yields an empty map file name,
  // which the first pass lets through, so the failure comes from the title pass and carries a
  // two-digit position.
  for (int n = 1; n <= 12; ++n) texts.maps.push_back(n == 12 ? "e12" : kMap);
  EXPECT_EQ(Outcome(texts), " MAP title (entry 12 under MAP section)");
}

}  // namespace
}  // namespace moldux
