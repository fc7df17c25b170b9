/*
 * Feeds whole definition files from memory through a FieldReader into ReadDefinition and compares
 * the resulting title and lists. Fields end at commas as well as line ends, and a tag decides
 * which section the following fields go to until the next tag. The fixture keeps the reader and
 * the definition after a read, so tests can look at the stored entries and at where reading
 * stopped. The table of limits builds its own reader and definition for each case instead, so no
 * entries carry over.
 */
#include "definition/definition_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_failure.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

// A definition file as lines that end with CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// `count` lines of the form PREFIXn.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(prefix + std::to_string(n));
  return lines;
}

// Puts groups of lines end to end in the given order, so a case can mix single tags with long runs
// from Numbered.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

class DefinitionReaderTest : public ::testing::Test {
 protected:
  // Reads the definition; the reader stays open on what follows.
  void Read(const std::string& bytes, TextCase text_case = TextCase::kLowered) {
    // The file must be in the file system before it is opened, and ReadDefinition expects a reader
    // that is already open.
    files_.Add("EPISODE.DEF", bytes);
    reader_.OpenFile(files_, "EPISODE.DEF");
    ReadDefinition(reader_, definition_, text_case);
  }

  // The message of the failure that reading the definition ends in, or
  // "accepted".
  std::string Outcome(const std::string& bytes) {
    try {
      Read(bytes);
    } catch (const RunFailure& failure) {
      return failure.Message();
    }
    return "accepted";
  }

  std::vector<std::string> MapTexts() const {
    std::vector<std::string> texts;
    for (const MapEntry& map : definition_.maps) texts.push_back(map.entry_text);
    return texts;
  }

  MemoryFileSystem files_;
  FieldReader reader_;
  EpisodeDefinition definition_;
};

TEST_F(DefinitionReaderTest, SortsFieldsIntoSections) {
  // Both fields before the first tag are dropped. Under [epi] a later field replaces an earlier
  // one, so "My Episode" wins over "First Title", while the comments and blank lines after it
  // leave it in place. Tags are found in mixed case and after a leading TAB, and the text behind
  // them is ignored. The second [map] section adds to the same list.
  Read(Lines({
      "before any tag, and its second field",
      "[EPI]",
      "First Title",
      "  My Episode  ",
      "; a comment",
      ": another comment",
      "",
      "      ",
      "\t[Map] maps follow here",
      "E1M1 \"The Start\" Song1",
      "[art]",
      "004 RAMP",
      "[snd]",
      "12000 SCREAM",
      "[map]",
      "e1m2 \"Two\"",
      "[Way] the route",
      "E1M1 exit END",
      "[end]",
  }));
  EXPECT_EQ(definition_.episode_title, "my episode");
  EXPECT_EQ(MapTexts(), (std::vector<std::string>{"e1m1 \"the start\" song1", "e1m2 \"two\""}));
  ASSERT_EQ(definition_.art.size(), 1u);
  EXPECT_EQ(definition_.art[0].entry_text, "004 ramp");
  ASSERT_EQ(definition_.sounds.size(), 1u);
  EXPECT_EQ(definition_.sounds[0].entry_text, "12000 scream");
  ASSERT_EQ(definition_.way.size(), 1u);
  EXPECT_EQ(definition_.way[0].entry_text, "e1m1 exit end");
}

TEST_F(DefinitionReaderTest, TextAfterACommaInACommentIsAField) {
  // A comment mark covers its own field, not the whole line: the comma ends the comment, and what
  // follows is stored as a map entry without its leading blank.
  Read(Lines({"[map]", "; comment, e1m1 \"from a comment\"", "[end]"}));
  EXPECT_EQ(MapTexts(), (std::vector<std::string>{"e1m1 \"from a comment\""}));
}

TEST_F(DefinitionReaderTest, ATitleWithACommaMakesTwoEntries) {
  // Double quotes inside a field do not protect a comma, so the title is cut there and the two
  // halves count as separate entries.
  Read(Lines({"[map]", "e1m1 \"Hello, World\" song", "[end]"}));
  EXPECT_EQ(MapTexts(), (std::vector<std::string>{"e1m1 \"hello", "world\" song"}));
}

TEST_F(DefinitionReaderTest, StopsAtTheEndMarkAndReadsNothingAfterIt) {
  // The end mark is recognised with text behind it. That text belongs to the mark's own field, so
  // the next field the reader hands out starts on the following line.
  Read(Lines({"[map]", "e1m1 \"a\"", "[END] of the definition", "after it, more", "[end]"}));
  EXPECT_EQ(MapTexts().size(), 1u);
  // The reader stands right after the end mark's field.
  EXPECT_EQ(reader_.ReadField(), "after it");
}

TEST_F(DefinitionReaderTest, LineEndsOfEverySystemReadAlike) {
  const std::string crlf =
      Lines({"[epi]", "Title", "[map]", "e1m1 \"a\" s", "e1m2 \"b\"", "[end]"});
  std::string cr = crlf;
  std::string lf = crlf;
  // Dropping the second byte of each CR LF pair leaves CR alone, and dropping the first leaves LF
  // alone. Each removal breaks up one pair, so the search runs out and the loops end.
  for (std::size_t at; (at = cr.find("\r\n")) != std::string::npos;) cr.erase(at + 1, 1);
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  for (const std::string& bytes : {crlf, cr, lf}) {
    MemoryFileSystem files;
    files.Add("E.DEF", bytes);
    FieldReader reader;
    reader.OpenFile(files, "E.DEF");
    EpisodeDefinition definition;
    ReadDefinition(reader, definition);
    EXPECT_EQ(definition.episode_title, "title");
    ASSERT_EQ(definition.maps.size(), 2u);
    EXPECT_EQ(definition.maps[0].entry_text, "e1m1 \"a\" s");
    EXPECT_EQ(definition.maps[1].entry_text, "e1m2 \"b\"");
  }
}

TEST_F(DefinitionReaderTest, MissingEndMarkIsEndOfInput) {
  EXPECT_THROW(Read(Lines({"[map]", "e1m1 \"a\""})), EndOfInput);
}

TEST_F(DefinitionReaderTest, ReadFailurePassesThrough) {
  // The failure is set up by file name before Read adds the file. The error must arrive as a
  // FileError, not be taken for the end of the input.
  files_.FailReadsOf("EPISODE.DEF", 10);
  EXPECT_THROW(Read(Lines({"[map]", "e1m1 \"a\"", "[end]"})), FileError);
}

TEST_F(DefinitionReaderTest, TwoMapSectionsFormOneList) {
  // 20 entries plus 6 reach the limit of 26 across both sections, so the count does not start
  // again at the second tag. Index 20 is the first entry of the second section.
  Read(Lines(Join({{"[map]"},
                   Numbered("a", 20),
                   {"[art]", "004 ramp", "[map]"},
                   Numbered("b", 6),
                   {"[end]"}})));
  ASSERT_EQ(definition_.maps.size(), 26u);
  EXPECT_EQ(definition_.maps[20].entry_text, "b1");
}

struct LimitCase {
  const char* what;
  std::vector<std::string> lines;
  std::string outcome;
};

TEST(DefinitionReaderLimitsTest, ListsAndTitle) {
  const std::string long_title(26, 't');
  // Map, art and sound lists hold 26 entries and the way list 81. A full list is not a failure by
  // itself: it is reported when one more field has to be stored, even in another section, and the
  // message names the full list. Tags, comments and blank lines do not count as such a field, so
  // 26 maps followed by an empty [art] section pass. The title limit of 25 characters applies to
  // each field under [epi], including one that a later field would replace.
  const LimitCase cases[] = {
      {"26 maps, then only the end mark",
       Join({{"[map]"}, Numbered("m", 26), {"; comment", "", "[art]", "[end]"}}), "accepted"},
      {"25 maps, then a title", Join({{"[map]"}, Numbered("m", 25), {"[epi]", "t", "[end]"}}),
       "accepted"},
      {"26 maps, then another map", Join({{"[map]"}, Numbered("m", 27), {"[end]"}}),
       " Too many MAP files."},
      {"26 maps, then a title", Join({{"[map]"}, Numbered("m", 26), {"[epi]", "t", "[end]"}}),
       " Too many MAP files."},
      {"26 art entries, then a map", Join({{"[art]"}, Numbered("a", 26), {"[map]", "m", "[end]"}}),
       " Too many ART files."},
      {"26 sounds, then an art entry",
       Join({{"[snd]"}, Numbered("s", 26), {"[art]", "a", "[end]"}}), " Too many SND files."},
      {"26 sounds, then a title", Join({{"[snd]"}, Numbered("s", 26), {"[epi]", "t", "[end]"}}),
       " Too many SND files."},
      {"81 way entries, then only the end mark", Join({{"[way]"}, Numbered("w", 81), {"[end]"}}),
       "accepted"},
      {"81 way entries, then another", Join({{"[way]"}, Numbered("w", 82), {"[end]"}}),
       " Too many WAY entries."},
      {"81 way entries, then a map", Join({{"[way]"}, Numbered("w", 81), {"[map]", "m", "[end]"}}),
       " Too many WAY entries."},
      {"title of 25 characters", {"[epi]", std::string(25, 't'), "[end]"}, "accepted"},
      {"title of 26 characters, then a short one",
       {"[epi]", long_title, "short", "[end]"},
       " Episode name too long."},
      {"a long field that is not the last of [epi]",
       Join({{"[epi]", "short", long_title}, {"[map]", "m", "[end]"}}), " Episode name too long."},
      {"long fields outside [epi] do not count", {"[map]", long_title, "[end]"}, "accepted"},
  };
  for (const LimitCase& c : cases) {
    MemoryFileSystem files;
    files.Add("E.DEF", Lines(c.lines));
    FieldReader reader;
    reader.OpenFile(files, "E.DEF");
    EpisodeDefinition definition;
    std::string outcome = "accepted";
    try {
      ReadDefinition(reader, definition);
    } catch (const RunFailure& failure) {
      outcome = failure.Message();
    }
    EXPECT_EQ(outcome, c.outcome) << c.what;
    // An accepted definition must also respect the limit in what it stored, not merely end without
    // a failure.
    if (outcome == "accepted") {
      EXPECT_LE(definition.maps.size(), 26u) << c.what;
    }
  }
}

TEST_F(DefinitionReaderTest, TheTwentySixthEntryIsStored) {
  // The last place of the list is usable: entry 26 lands at index 25 and is not swallowed by the
  // limit check.
  EXPECT_EQ(Outcome(Lines(Join({{"[map]"}, Numbered("m", 26), {"[end]"}}))), "accepted");
  ASSERT_EQ(definition_.maps.size(), 26u);
  EXPECT_EQ(definition_.maps[25].entry_text, "m26");
}

TEST_F(DefinitionReaderTest, ShortFieldsAndNearTagsAreEntries) {
  // The switch to maps happens before anything is stored under [art], which is why the art list
  // stays empty. "[end" lacks its bracket, so it is an ordinary entry and reading goes on to the
  // real end mark.
  Read(Lines({"[art]", "[map]x", "[ma]", "[mapx", "(map)", "[end", "[end]"}));
  // "[map]x" is a map tag by its first five characters; the others are not.
  EXPECT_EQ(MapTexts(), (std::vector<std::string>{"[ma]", "[mapx", "(map)", "[end"}));
  EXPECT_TRUE(definition_.art.empty());
}

// The written case is kept beside the lower-case entry only when asked for,
// and only where the game shows it; tags are found in any case either way.
TEST_F(DefinitionReaderTest, KeepsTheWrittenCaseOfShownTextsOnlyWhenAsked) {
  const std::string bytes = Lines({"[EPI]", "The Pier", "[Map]", "E1M1 \"Dark Night\" Song",
                                   "[ART]", "0aB Art", "[sNd]", "12000 Gull", "[END]"});
  // With kAsWritten the title itself keeps its case, while a map keeps both forms: entry_text
  // stays in lower case for decoding and written_text holds the original.
  Read(bytes, TextCase::kAsWritten);
  EXPECT_EQ(definition_.episode_title, "The Pier");
  ASSERT_EQ(definition_.maps.size(), 1u);
  EXPECT_EQ(definition_.maps[0].entry_text, "e1m1 \"dark night\" song");
  EXPECT_EQ(definition_.maps[0].written_text, "E1M1 \"Dark Night\" Song");
  EXPECT_EQ(definition_.art.at(0).entry_text, "0ab art");
  EXPECT_EQ(definition_.sounds.at(0).entry_text, "12000 gull");

  EpisodeDefinition lowered;
  FieldReader reader;
  files_.Add("OTHER.DEF", bytes);
  reader.OpenFile(files_, "OTHER.DEF");
  // Without the third argument the default applies: the title is in lower case and written_text
  // stays empty.
  ReadDefinition(reader, lowered);
  EXPECT_EQ(lowered.episode_title, "the pier");
  EXPECT_EQ(lowered.maps.at(0).entry_text, "e1m1 \"dark night\" song");
  EXPECT_EQ(lowered.maps.at(0).written_text, "");
}

}  // namespace
}  // namespace moldux
