#include "diagnostics/episode_check.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

std::string ArtHeader(int first, int last) {
  std::string header;
  for (int value : {1, last - first + 1, first, last}) {
    for (int i = 0; i < 4; ++i) header += static_cast<char>((value >> (8 * i)) & 0xff);
  }
  return header + "tiles";
}

const std::string kMap("BLM\x1A\x00\x07rest of the map", 20);

// An episode with nothing to report: every rule met, every file fit.
void AddCleanEpisode(MemoryFileSystem& files) {
  files.Add("EP.DEF",
            "; a clean episode\r\n"
            "[epi]\r\nThe Clean Episode\r\n"
            "[map]\r\ne1m1 \"First Map\" song\r\ne2m2 \"Second Map\"\r\n"
            "[art]\r\n000 myart\r\n"
            "[snd]\r\n12000 howl\r\n"
            "[end]\r\n");
  files.Add("E1M1.MAP", kMap);
  files.Add("E2M2.MAP", kMap);
  files.Add("MYART.ART", ArtHeader(0, 255));
  files.Add("TILES000.ART", ArtHeader(0, 255));
  files.Add("HOWL.RAW", "\x80\x90\xa0\x90\x80");
  files.Add("E1M1.QUO",
            "[aut]\r\nA. Mapper\r\n[quo]\r\n01 The door is locked.\r\n"
            "\"02 Find the key, then come back.\"\r\n[end]\r\n");
}

std::string Check(MemoryFileSystem& files, const std::string& shown = "ep.def") {
  return CheckReport(CheckEpisode("EP.DEF", shown, files));
}

std::string Definition(const std::string& epi, const std::string& maps,
                       const std::string& art = "000 myart\r\n",
                       const std::string& sounds = "12000 howl\r\n") {
  return "[epi]\r\n" + epi + "[map]\r\n" + maps + "[art]\r\n" + art + "[snd]\r\n" + sounds +
         "[end]\r\n";
}

const char* const kMaps = "e1m1 \"First Map\" song\r\ne2m2 \"Second Map\"\r\n";

TEST(EpisodeCheckTest, CleanEpisodeHasNoFindings) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  EXPECT_EQ(Check(files), "moldux: 0 errors, 0 warnings\n");
  EXPECT_EQ(CheckStatus(CheckEpisode("EP.DEF", "ep.def", files)), 0);
}

TEST(EpisodeCheckTest, ReadsOnlyAndWritesNothing) {
  MemoryFileSystem files;
  AddCleanEpisode(files);
  const std::vector<std::string> before = files.Names();
  Check(files);
  EXPECT_EQ(files.Names(), before);
}

// Each case changes one file of the clean episode; the report is exact.
struct Case {
  const char* name;
  const char* file;
  std::string content;
  std::string report;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    MemoryFileSystem files;
    AddCleanEpisode(files);
    files.Add(c.file, c.content);
    EXPECT_EQ(Check(files), c.report) << c.name;
  }
}

TEST(EpisodeCheckTest, DefinitionWarnings) {
  std::string many_maps;
  for (int i = 1; i <= 17; ++i) many_maps += "e1m1 \"Map\"\r\n";
  RunCases({
      {"a field like a tag in the [epi] section", "EP.DEF",
       "[epi]\r\nThe Title\r\n[maps]\r\n[map]\r\ne1m1 \"M\"\r\n[end]\r\n",
       "ep.def:3: warning: \"[maps]\" is not a tag, so it is read as the episode title in the "
       "[epi] section (the tags are [epi], [map], [art], [snd] and [end], and only their first "
       "five characters count)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a field like a tag before the first tag", "EP.DEF",
       "[mpa]\r\n[epi]\r\nT\r\n[map]\r\ne1m1 \"M\"\r\n[end]\r\n",
       "ep.def:1: warning: \"[mpa]\" is not a tag, so it is passed over, like everything before "
       "the first tag (the tags are [epi], [map], [art], [snd] and [end], and only their first "
       "five characters count)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"a field like a tag among the maps", "EP.DEF",
       Definition("T\r\n", "e1m1 \"M\"\r\n[art ]\r\n"),
       "ep.def:5: warning: \"[art ]\" is not a tag, so it is read as a map entry of the [map] "
       "section (the tags are [epi], [map], [art], [snd] and [end], and only their first five "
       "characters count)\n"
       "ep.def:5: error: map entry has no title in double quotes: a map entry is the map file "
       "name, a blank, the title in double quotes and the song (entry 2 under the MAP section)\n"
       "moldux: 1 error, 1 warning\n"},
      {"16 and 17 maps", "EP.DEF", Definition("T\r\n", many_maps),
       "ep.def:19: warning: map 16 of 17: BloodGDX reads 15 maps per episode and drops it "
       "(NBlood and Raze read 16)\n"
       "ep.def:20: warning: map 17 of 17: no port reads it (NBlood and Raze read 16 maps per "
       "episode, BloodGDX 15)\n"
       "moldux: 0 errors, 2 warnings\n"},
      {"two art entries for one TILES file", "EP.DEF",
       Definition("T\r\n", kMaps, "000 myart\r\n000 myart\r\n"),
       "ep.def:8: warning: art entry 2 replaces TILES000.ART, as entry 1 on line 7 does: only "
       "the first art file reaches the game (DOS will not rename a file onto a name that is "
       "taken)\n"
       "moldux: 0 errors, 1 warning\n"},
      {"sounds sharing a number and a file", "EP.DEF",
       Definition("T\r\n", kMaps, "000 myart\r\n", "12000 howl\r\n12000 howl\r\n"),
       "ep.def:10: warning: sound number 12000 is given before, by entry 1 on line 9: the game "
       "can play only one sound under one number (entry 2 under the SND section)\n"
       "ep.def:10: warning: sound file HOWL.RAW is named before, by entry 1 on line 9: the sound "
       "archive takes a file once, so one of the two numbers may be left without its sound "
       "(entry 2 under the SND section)\n"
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
