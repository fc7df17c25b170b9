/*
 * Checks the INI text that WriteEpisodeIni produces from definitions built by hand. Each test
 * fills an EpisodeDefinition, puts any quote files into a MemoryFileSystem and hands both to
 * IniOf, which runs the writer and reads the finished file back from that same file system. Quote
 * files therefore have to be added before IniOf is called. Two of the tests compare the whole
 * text, so the order of sections, keys and blank lines counts there as much as the values; the
 * other looks for fragments.
 */
#include "episode/episode_ini.h"

#include <gtest/gtest.h>

#include "output/file_text_output.h"
#include "support/expected_banner.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::FakeClock;
using testing::MemoryFileSystem;

// Whole-text comparisons start with this, so they also fail when the banner is absent or not at
// the very top of the INI.
const std::string kBanner = testing::ExpectedBanner(";");

// Sets only the name, title and song. Exits and track keep their defaults, which is how a test
// gets the plain chain from each map to the next; an empty song leaves out the Song line, while an
// empty title still gets a Title line.
MapEntry Map(const std::string& name, const std::string& title, const std::string& song) {
  MapEntry map;
  map.map_file_name = name;
  map.title = title;
  map.song = song;
  return map;
}

// Writes the INI of `definition` as project ABC and returns it; the reference
// output collects the quote blocks.
// `quote_files` gets the count of quote files read.
std::string IniOf(const EpisodeDefinition& definition, MemoryFileSystem& files,
                  std::string* reference_text = nullptr, int* quote_files = nullptr) {
  // A new clock for each call keeps clock state from passing from one INI to the next, so the
  // banner can be compared with the constant kBanner.
  FakeClock clock;
  FileTextOutput reference(files, "ABC#.TXT");
  int count = 0;
  WriteEpisodeIni(definition, DeriveOutputNames("abc"), reference, files, clock, count);
  if (reference_text) *reference_text = reference.Text();
  if (quote_files) *quote_files = count;
  return files.Read("ABC!.INI");
}

// Only the first map has a song, a quote file and a map after it, so the two sections show the
// optional lines present and absent. The message text starts at the fourth character of the field:
// "1 hello" gives "ello", because a two-digit number and a blank are expected in front.
TEST(EpisodeIniTest, TwoMapsWithSongQuotesAndEndings) {
  MemoryFileSystem files;
  files.Add("E1M1.QUO", "[aut]\r\nmapper\r\n[quo]\r\n1 hello\r\n2 world\r\n[end]\r\n");
  EpisodeDefinition definition;
  definition.episode_title = "my episode";
  definition.maps = {Map("E1M1", "the start", "song1"), Map("E1M2", "the end", "")};
  int quote_files = 0;
  // Without exits of their own both endings of map 1 lead to map 2, and the last map gets no
  // Ending lines. The blanks on both sides of the ending number are part of the expected bytes, as
  // is the one after the number in the map heading.
  EXPECT_EQ(IniOf(definition, files, nullptr, &quote_files),
            kBanner +
                "\r\n"
                "[EPISODE1]\r\n"
                "Title = my episode\r\n"
                "Map1 = E1M1\r\n"
                "Map2 = E1M2\r\n"
                "\r\n"
                ";--------------------------------\r\n"
                ";             MAP 1 \r\n"
                ";--------------------------------\r\n"
                "[E1M1]\r\n"
                "Title = the start\r\n"
                "Song = song1\r\n"
                "EndingA =  2 \r\n"
                "EndingB =  2 \r\n"
                "Author = mapper\r\n"
                "\r\n"
                "Message1 = ello\r\n"
                "Message2 = orld\r\n"
                "\r\n"
                ";--------------------------------\r\n"
                ";             MAP 2 \r\n"
                ";--------------------------------\r\n"
                "[E1M2]\r\n"
                "Title = the end\r\n"
                "\r\n");
  // E1M2 has no quote file in the file system, and a file that is not there does not add to the
  // count.
  EXPECT_EQ(quote_files, 1);
}

TEST(EpisodeIniTest, NoTitleOneMapAndTwoDigitMapNumbers) {
  MemoryFileSystem files;
  EpisodeDefinition definition;
  definition.maps = {Map("SOLO", "", "")};
  std::string ini = IniOf(definition, files);
  EXPECT_NE(ini.find("[EPISODE1]\r\nTitle = \r\nMap1 = SOLO\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(ini.ends_with("[SOLO]\r\nTitle = \r\n\r\n"));
  // A lone map is also the last one, so there is no next map for an ending to name.
  EXPECT_EQ(ini.find("Ending"), std::string::npos);

  // SOLO stays in front as map 1, so each added name is one behind its map number: M1 is map 2, M9
  // is map 10 and M11 is map 12.
  for (int i = 1; i <= 11; ++i) definition.maps.push_back(Map("M" + std::to_string(i), "t", ""));
  ini = IniOf(definition, files);
  EXPECT_NE(ini.find("Map10 = M9\r\nMap11 = M10\r\nMap12 = M11\r\n\r\n"), std::string::npos);
  EXPECT_NE(ini.find(";             MAP 10 \r\n"), std::string::npos);
  // M8 is map 9, so its endings name map 10. Two digits still have one blank on each side, which
  // shows that the number is not padded to a fixed width.
  EXPECT_NE(ini.find("[M8]\r\nTitle = t\r\nEndingA =  10 \r\nEndingB =  10 \r\n\r\n"),
            std::string::npos);
}

// The way section's exits, track and cutscenes, in the keys the game reads;
// a map it says nothing about keeps the lines it has without the section.
TEST(EpisodeIniTest, ExitsTracksAndCutscenes) {
  MemoryFileSystem files;
  EpisodeDefinition definition;
  definition.episode_title = "routes";
  definition.maps = {Map("A", "one", ""), Map("B", "two", "song"), Map("C", "three", ""),
                     Map("D", "four", "")};
  // Only the track is set here, so map A keeps the default endings to map 2 and the Track line
  // comes after them.
  definition.maps[0].track = 2;
  // The target counts maps from zero, so 3 is written as EndingB = 4. The normal exit is not set
  // and stays at the next map, EndingA = 3.
  definition.maps[1].secret_exit = ExitTarget{false, 3};
  // With the first member true the map ends the episode and the index is not used. Map C then has
  // neither Ending line, although map D follows it.
  definition.maps[2].normal_exit = ExitTarget{true, 0};
  // An exit that is set gives even the last map its Ending lines. Index 2 is map 3, and with no
  // secret exit set EndingB takes the same target as EndingA.
  definition.maps[3].normal_exit = ExitTarget{false, 2};
  definition.maps[3].track = 12;
  // The movie name comes first and the sound name second, both without an extension; the writer
  // adds .SMK and .WAV.
  definition.opening = Cutscene{"INTRO", "INTROWAV"};
  definition.closing = Cutscene{"OUTRO", "OUTRO"};
  // Written as the last key of the episode section, after the cutscenes and before the blank line
  // that closes the section.
  definition.bloodbath_only = true;
  EXPECT_EQ(IniOf(definition, files), kBanner +
                                          "\r\n"
                                          "[EPISODE1]\r\n"
                                          "Title = routes\r\n"
                                          "Map1 = A\r\n"
                                          "Map2 = B\r\n"
                                          "Map3 = C\r\n"
                                          "Map4 = D\r\n"
                                          "CutSceneA = INTRO.SMK\r\n"
                                          "CutWavA = INTROWAV.WAV\r\n"
                                          "CutSceneB = OUTRO.SMK\r\n"
                                          "CutWavB = OUTRO.WAV\r\n"
                                          "BloodBathOnly = 1\r\n"
                                          "\r\n"
                                          ";--------------------------------\r\n"
                                          ";             MAP 1 \r\n"
                                          ";--------------------------------\r\n"
                                          "[A]\r\n"
                                          "Title = one\r\n"
                                          "EndingA =  2 \r\n"
                                          "EndingB =  2 \r\n"
                                          "Track =  2 \r\n"
                                          "\r\n"
                                          ";--------------------------------\r\n"
                                          ";             MAP 2 \r\n"
                                          ";--------------------------------\r\n"
                                          "[B]\r\n"
                                          "Title = two\r\n"
                                          "Song = song\r\n"
                                          "EndingA =  3 \r\n"
                                          "EndingB =  4 \r\n"
                                          "\r\n"
                                          ";--------------------------------\r\n"
                                          ";             MAP 3 \r\n"
                                          ";--------------------------------\r\n"
                                          "[C]\r\n"
                                          "Title = three\r\n"
                                          "\r\n"
                                          ";--------------------------------\r\n"
                                          ";             MAP 4 \r\n"
                                          ";--------------------------------\r\n"
                                          "[D]\r\n"
                                          "Title = four\r\n"
                                          "EndingA =  3 \r\n"
                                          "EndingB =  3 \r\n"
                                          "Track =  12 \r\n"
                                          "\r\n");
}

}  // namespace
}  // namespace moldux
