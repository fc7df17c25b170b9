/*
 * Checks how the entry texts of an episode's way become settings of the episode and its maps, and
 * how those settings yield two exits for a map. DefinitionOf builds a definition from map names
 * and raw entry texts, and DecodeWayEntries then fills it in place or throws a WayFailure. ExitsOf
 * works from the decoded settings, so the exit table decodes first and asks afterwards. Splitting
 * a text into words and spotting sound names that look like numbers are also tested on their own.
 */
#include "definition/way_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition/map_exits.h"

namespace moldux {
namespace {

// A definition whose maps are named as given (decoded already) and whose
// way entries hold the texts given, not yet decoded.
EpisodeDefinition DefinitionOf(const std::vector<std::string>& maps,
                               const std::vector<std::string>& way) {
  EpisodeDefinition definition;
  // emplace_back returns the new element, so one field is set and the others keep their defaults.
  // The order of the names matters, as exits refer to maps by their place in this list, counted
  // from 0.
  for (const std::string& name : maps) definition.maps.emplace_back().map_file_name = name;
  for (const std::string& text : way) definition.way.emplace_back().entry_text = text;
  return definition;
}

// E1M1 has index 0 and E1M8 index 7, so an expected index is one less than the map's number.
const std::vector<std::string> kEightMaps = {"E1M1", "E1M2", "E1M3", "E1M4",
                                             "E1M5", "E1M6", "E1M7", "E1M8"};

TEST(WayDecoderTest, SettlesWhatEachEntrySays) {
  // The entries are in lower case and the maps in upper case, so a map must be found whatever the
  // letter case. The second entry mixes several blanks with a TAB between its words.
  EpisodeDefinition definition =
      DefinitionOf(kEightMaps, {"e1m1 track 2", "e1m2   secret\te1m8", "e1m7 exit end",
                                "e1m8 exit e1m3", "e1m3 track 099", "episode opens intro intro",
                                "episode closes outro theend", "episode bloodbath"});
  DecodeWayEntries(definition);
  const std::vector<MapEntry>& maps = definition.maps;
  EXPECT_EQ(maps[0].track, 2);
  // Leading zeros do not matter: 099 is 99, within the range of 1 to 99.
  EXPECT_EQ(maps[2].track, 99);
  // No entry names a track for E1M4. 0 can mean "none given" because an entry with track 0 is
  // refused.
  EXPECT_EQ(maps[3].track, 0);
  // ASSERT_TRUE ends the test here when the exit is missing, so the lines below do not dereference
  // an empty optional.
  ASSERT_TRUE(maps[1].secret_exit);
  EXPECT_FALSE(maps[1].secret_exit->ends_episode);
  EXPECT_EQ(maps[1].secret_exit->map_index, 7u);
  // Decoding records just what an entry says. The normal exit stays empty here, and the default of
  // going on to the next map comes from ExitsOf.
  EXPECT_FALSE(maps[1].normal_exit);
  ASSERT_TRUE(maps[6].normal_exit);
  EXPECT_TRUE(maps[6].normal_exit->ends_episode);
  ASSERT_TRUE(maps[7].normal_exit);
  // A target may lie before the map itself: E1M8 leads back to E1M3, which has index 2.
  EXPECT_EQ(maps[7].normal_exit->map_index, 2u);
  ASSERT_TRUE(definition.opening);
  // The names are stored in upper case and without an extension; VideoFileName and SoundFileName
  // add .SMK and .WAV.
  EXPECT_EQ(definition.opening->video_name, "INTRO");
  EXPECT_EQ(definition.opening->sound_name, "INTRO");
  ASSERT_TRUE(definition.closing);
  EXPECT_EQ(VideoFileName(*definition.closing), "OUTRO.SMK");
  EXPECT_EQ(SoundFileName(*definition.closing), "THEEND.WAV");
  EXPECT_TRUE(definition.bloodbath_only);
  // The entry itself is filled in as well: its kind, and the index of the map it starts with, here
  // E1M2 at index 1.
  EXPECT_EQ(definition.way[1].kind, WayEntry::Kind::kSecretExit);
  EXPECT_EQ(definition.way[1].map_index, 1u);
  EXPECT_EQ(definition.way[7].kind, WayEntry::Kind::kBloodBathOnly);
}

// The second word decides the kind, so a map may bear a word's name.
TEST(WayDecoderTest, MapsNamedLikeTheWords) {
  // In "episode exit exit" the first word is the map EPISODE, the second the kind and the third
  // the map EXIT at index 1. In the last entry the second word is "opens", so "episode" means the
  // episode itself and the two words after it are a video and a sound.
  EpisodeDefinition definition =
      DefinitionOf({"EPISODE", "EXIT", "OPENS"},
                   {"episode exit exit", "exit secret opens", "episode opens exit opens"});
  DecodeWayEntries(definition);
  EXPECT_EQ(definition.maps[0].normal_exit->map_index, 1u);
  EXPECT_EQ(definition.maps[1].secret_exit->map_index, 2u);
  EXPECT_EQ(definition.opening->video_name, "EXIT");
}

// A run of blanks and TABs is one gap, and those at either end add no empty words.
TEST(WayDecoderTest, WordsAreSplitAtBlanksAndTabs) {
  EXPECT_EQ(WayWords("  a\t\tbc  d \t"), (std::vector<std::string_view>{"a", "bc", "d"}));
  EXPECT_TRUE(WayWords(" \t ").empty());
  // Only as many as asked for, but counted to the end.
  EXPECT_EQ(WayWords("a b\tc d e", 2), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_EQ(WayWordCount("  a\t\tbc  d \t"), 3u);
  EXPECT_EQ(WayWordCount("x"), 1u);
  EXPECT_EQ(WayWordCount(" \t "), 0u);
}

TEST(WayDecoderTest, RefusedEntries) {
  // E1M1 stands at indexes 0 and 2, and a map is called END. Neither is refused by itself, just
  // when an entry depends on it: "e1m2 exit end" fails over END although E1M1 is listed twice too.
  const std::vector<std::string> maps = {"E1M1", "E1M2", "E1M1", "END"};
  const std::vector<std::string> two = {"E1M1", "E1M2"};
  struct Case {
    const char* what;
    std::vector<std::string> maps;
    std::vector<std::string> way;
    // The whole text is compared, with its leading blank. It counts entries from 1.
    const char* message;
    WayFailure::Reason reason;
    // Index of the word at fault, from 0. For a missing word it is the place where that word would
    // stand: "e1m2 exit" has words 0 and 1, so 2. For too many words it is the first one in
    // excess: 3 for "e1m2 exit e1m1 now".
    std::size_t word;
  } cases[] = {
      {"one word",
       two,
       {"e1m1"},
       " Word missing (entry 1 under WAY section)",
       WayFailure::Reason::kWordMissing,
       1},
      {"an exit without its target",
       two,
       {"e1m2 exit"},
       " Word missing (entry 1 under WAY section)",
       WayFailure::Reason::kWordMissing,
       2},
      {"an opening without its sound",
       two,
       {"episode opens intro"},
       " Word missing (entry 1 under WAY section)",
       WayFailure::Reason::kWordMissing,
       3},
      {"a word too many",
       two,
       {"e1m2 exit e1m1 now"},
       " Too many words (entry 1 under WAY section)",
       WayFailure::Reason::kTooManyWords,
       3},
      {"bloodbath with more",
       two,
       {"episode bloodbath only"},
       " Too many words (entry 1 under WAY section)",
       WayFailure::Reason::kTooManyWords,
       2},
      {"an unknown kind",
       two,
       {"e1m1 leads e1m2"},
       " Unknown word (entry 1 under WAY section)",
       WayFailure::Reason::kUnknownWord,
       1},
      {"a kind in another case is lower-cased by the reader, not here",
       two,
       {"e1m1 EXIT e1m2"},
       " Unknown word (entry 1 under WAY section)",
       WayFailure::Reason::kUnknownWord,
       1},
      {"an opening of a map",
       two,
       {"e1m1 opens a b"},
       " Unknown word (entry 1 under WAY section)",
       WayFailure::Reason::kUnknownWord,
       0},
      {"a map not listed",
       two,
       {"e1m1 exit e1m2", "e1m3 exit e1m1"},
       " Map not in MAP section (entry 2 under WAY section)",
       WayFailure::Reason::kMapNotListed,
       0},
      {"a target not listed",
       two,
       {"e1m1 secret e1m9"},
       " Map not in MAP section (entry 1 under WAY section)",
       WayFailure::Reason::kMapNotListed,
       2},
      {"a map listed twice",
       maps,
       {"e1m1 track 3"},
       " Map twice in MAP section (entry 1 under WAY section)",
       WayFailure::Reason::kMapListedTwice,
       0},
      {"a target listed twice",
       maps,
       {"e1m2 exit e1m1"},
       " Map twice in MAP section (entry 1 under WAY section)",
       WayFailure::Reason::kMapListedTwice,
       2},
      {"end while a map is called END",
       maps,
       {"e1m2 exit end"},
       " END is also a map (entry 1 under WAY section)",
       WayFailure::Reason::kEndIsAMap,
       2},
      {"track 0",
       two,
       {"e1m1 track 0"},
       " Track not 1 to 99 (entry 1 under WAY section)",
       WayFailure::Reason::kTrackOutOfRange,
       2},
      {"track 100",
       two,
       {"e1m1 track 100"},
       " Track not 1 to 99 (entry 1 under WAY section)",
       WayFailure::Reason::kTrackOutOfRange,
       2},
      {"track with a sign",
       two,
       {"e1m1 track +2"},
       " Track not 1 to 99 (entry 1 under WAY section)",
       WayFailure::Reason::kTrackOutOfRange,
       2},
      {"track with a point",
       two,
       {"e1m1 track 2.0"},
       " Track not 1 to 99 (entry 1 under WAY section)",
       WayFailure::Reason::kTrackOutOfRange,
       2},
      {"a long track",
       two,
       {"e1m1 track 99999999999999999999"},
       " Track not 1 to 99 (entry 1 under WAY section)",
       WayFailure::Reason::kTrackOutOfRange,
       2},
      {"an exit twice",
       two,
       {"e1m1 exit e1m2", "e1m2 exit end", "e1m1 exit end"},
       " Exit given twice (entry 3 under WAY section)",
       WayFailure::Reason::kGivenTwice,
       1},
      {"a secret exit twice",
       two,
       {"e1m1 secret e1m2", "e1m1 secret e1m2"},
       " Secret exit given twice (entry 2 under WAY section)",
       WayFailure::Reason::kGivenTwice,
       1},
      {"a track twice",
       two,
       {"e1m1 track 1", "e1m1 track 1"},
       " Track given twice (entry 2 under WAY section)",
       WayFailure::Reason::kGivenTwice,
       1},
      {"an opening twice",
       two,
       {"episode opens a b", "episode opens a b"},
       " Opening given twice (entry 2 under WAY section)",
       WayFailure::Reason::kGivenTwice,
       1},
      {"a closing twice",
       two,
       {"episode closes a b", "episode closes c d"},
       " Closing given twice (entry 2 under WAY section)",
       WayFailure::Reason::kGivenTwice,
       1},
      {"bloodbath twice",
       two,
       {"episode bloodbath", "episode bloodbath"},
       " BloodBath given twice (entry 2 under WAY section)",
       WayFailure::Reason::kGivenTwice,
       1},
      {"a video name of 9 characters",
       two,
       {"episode opens abcdefghi a"},
       " Filename incorrect (entry 1 under WAY section)",
       WayFailure::Reason::kFileName,
       2},
      {"a video name with its extension",
       two,
       {"episode opens intro.smk a"},
       " Filename incorrect (entry 1 under WAY section)",
       WayFailure::Reason::kFileName,
       2},
      {"a sound name with a folder",
       two,
       {"episode closes a ..\\b"},
       " Filename incorrect (entry 1 under WAY section)",
       WayFailure::Reason::kFileName,
       3},
      {"a sound name with a command separator",
       two,
       {"episode closes a b&c"},
       " Filename incorrect (entry 1 under WAY section)",
       WayFailure::Reason::kFileName,
       3},
      {"a sound name that starts with a digit",
       two,
       {"episode opens intro 1intro"},
       " WAV name reads as a number (entry 1 under WAY section)",
       WayFailure::Reason::kWavNameNumber,
       3},
      {"a sound name of a minus and a digit",
       two,
       {"episode closes a -2"},
       " WAV name reads as a number (entry 1 under WAY section)",
       WayFailure::Reason::kWavNameNumber,
       3},
      {"the first refused entry counts",
       two,
       {"e1m1 exit e1m2", "x y", "e1m9 exit end"},
       " Unknown word (entry 2 under WAY section)",
       WayFailure::Reason::kUnknownWord,
       1},
  };
  for (const Case& c : cases) {
    // A fresh definition per case matters because decoding writes into it: a setting left from one
    // case could make the next one fail as given twice.
    EpisodeDefinition definition = DefinitionOf(c.maps, c.way);
    try {
      DecodeWayEntries(definition);
      // Without this line, an entry that is wrongly accepted would pass unnoticed, as the checks
      // below run just in the handler. ADD_FAILURE does not stop the test, so the remaining cases
      // still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const WayFailure& failure) {
      EXPECT_EQ(failure.Message(), c.message) << c.what;
      EXPECT_EQ(failure.cause(), DefinitionFailure::Cause::kWayEntry) << c.what;
      EXPECT_EQ(failure.reason(), c.reason) << c.what;
      EXPECT_EQ(failure.word_index(), c.word) << c.what;
      // entry_index counts from 0 and the message from 1, so index 2 must match "(entry 3 ". The
      // bracket and the closing blank keep 1 from matching within 11 or 12.
      const std::string entry = "(entry " + std::to_string(failure.entry_index() + 1) + " ";
      EXPECT_NE(std::string(c.message).find(entry), std::string::npos) << c.what;
    }
  }
}

// A sound name is read as a number only from a digit, or a minus and a
// digit, at its start.
TEST(WayDecoderTest, SoundNamesThatReadAsNumbers) {
  for (const char* name : {"1", "0INTRO", "-1", "-9A"}) EXPECT_TRUE(ReadsAsNumber(name)) << name;
  // A minus without a digit right after it is no number, and neither a digit nor a minus counts
  // further on in the name.
  for (const char* name : {"INTRO1", "-", "-A", "A-1", "_1"}) {
    EXPECT_FALSE(ReadsAsNumber(name)) << name;
  }
}

// The rule that gives each map its EndingA and EndingB, with the keys left out
// as none.
TEST(MapExitsTest, WhatTheIniGivesEachMap) {
  using Exits = std::pair<std::optional<std::size_t>, std::optional<std::size_t>>;
  const std::optional<std::size_t> none;
  struct Case {
    const char* what;
    std::vector<std::string> way;
    // The first of each pair is the normal exit and the second the secret one, as indexes: A is 0,
    // B is 1, C is 2. With "a secret c", A gets {1, 2}: the normal exit falls back to the next
    // map, B, and the secret one leads to C.
    std::vector<Exits> exits;  // per map of three
  } cases[] = {
      {"nothing given: the next map, the last ends", {}, {{1, 1}, {2, 2}, {none, none}}},
      {"a secret exit alone", {"a secret c"}, {{1, 2}, {2, 2}, {none, none}}},
      {"a normal exit alone: the secret one follows it",
       {"a exit c"},
       {{2, 2}, {2, 2}, {none, none}}},
      {"the normal exit ends, the secret one goes on",
       {"b exit end", "b secret c"},
       {{1, 1}, {none, 2}, {none, none}}},
      {"the normal exit ends, no secret one", {"b exit end"}, {{1, 1}, {none, none}, {none, none}}},
      {"the secret exit ends where the normal one goes on: as the normal one",
       {"a secret end"},
       {{1, 1}, {2, 2}, {none, none}}},
      {"both end", {"a exit end", "a secret end"}, {{none, none}, {2, 2}, {none, none}}},
      {"the last map leads back", {"c exit a", "c secret b"}, {{1, 1}, {2, 2}, {0, 1}}},
  };
  for (const Case& c : cases) {
    EpisodeDefinition definition = DefinitionOf({"A", "B", "C"}, c.way);
    // This must come before ExitsOf: DefinitionOf stores texts alone, so without decoding the maps
    // would have no exits set and every case would give the defaults.
    DecodeWayEntries(definition);
    // All three maps are checked in each case, which also shows that an entry for one map leaves
    // the exits of the others alone.
    for (std::size_t i = 0; i < 3; ++i) {
      const WrittenExits exits = ExitsOf(definition, i);
      EXPECT_EQ(exits.normal, c.exits[i].first) << c.what << ", map " << i + 1;
      EXPECT_EQ(exits.secret, c.exits[i].second) << c.what << ", map " << i + 1;
    }
  }
}

}  // namespace
}  // namespace moldux
