/*
 * Compares the generated batch files, sound script and reference table, byte for byte, with text
 * spelled out in the tests. A test fills an EpisodeDefinition by hand, passes it with the shared
 * kNames to the writers, and reads the results back from a MemoryFileSystem under their derived
 * names. The writers that take the FakeClock are those whose output starts with the banner.
 */
#include <gtest/gtest.h>

#include "output/file_text_output.h"
#include "scripts/launch_scripts.h"
#include "scripts/reference_file.h"
#include "scripts/sound_resource_script.h"
#include "scripts/zip_script.h"
#include "support/expected_banner.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::FakeClock;
using testing::MemoryFileSystem;

// The double colon makes the banner lines comments to the batch interpreter; the reference table
// uses a semicolon instead. The banner is seven lines long, which the line counts below include.
const std::string kBanner = testing::ExpectedBanner("::");

ArtEntry Art(const std::string& tiles, const std::string& art) {
  ArtEntry entry;
  entry.tiles_file_name = tiles;
  entry.art_file_name = art;
  return entry;
}

// The number stays text because the script repeats it as typed: 1.2e4 below does not become 12000.
SoundEntry Sound(const std::string& number, const std::string& name) {
  SoundEntry entry;
  entry.number_text = number;
  entry.sound_name = name;
  return entry;
}

// Sets nothing but the map names. Their order matters: the map editor script opens the first, and
// the packing script lists them as given.
EpisodeDefinition ThreeMaps() {
  EpisodeDefinition definition;
  definition.maps.resize(3);
  definition.maps[0].map_file_name = "E1M1";
  definition.maps[1].map_file_name = "E1M2";
  definition.maps[2].map_file_name = "E1M3";
  return definition;
}

// Counts line ends, so a last line without CR LF would not count.
int LineCount(const std::string& text) {
  int count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++count;
  return count;
}

// The project name is given in lower case, while the file names expected below have it in
// capitals.
const OutputNames kNames = DeriveOutputNames("abc");

TEST(LaunchScriptsTest, NoArtNoSoundsHasOnlyTheStartLine) {
  MemoryFileSystem files;
  FakeClock clock;
  EpisodeDefinition definition = ThreeMaps();
  WriteLaunchScript(definition, kNames, files, clock);
  WriteMapEditorScript(definition, kNames, files, clock);
  WriteArtEditorScript(definition, kNames, files, clock);
  const std::string tail = "CLS\r\n@ECHO OFF\r\nECHO Original Blood files restored!\r\nECHO.\r\n";
  EXPECT_EQ(files.Read("ABC#.BAT"), kBanner + "CLS\r\n@ECHO OFF\r\nBLOOD -INI ABC!.INI\r\n" + tail);
  EXPECT_EQ(files.Read("ABC$.BAT"), kBanner + "CLS\r\n@ECHO OFF\r\nMAPEDIT E1M1\r\n" + tail);
  // Without art there is nothing to swap, so the art editor script is not created at all.
  EXPECT_FALSE(files.Has("ABC!.BAT"));
  // Seven banner lines, three up to the start of the game and four in the tail.
  EXPECT_EQ(LineCount(files.Read("ABC#.BAT")), 14);
}

TEST(LaunchScriptsTest, ArtSwapsInOrderAndSoundsAreRestored) {
  MemoryFileSystem files;
  FakeClock clock;
  EpisodeDefinition definition = ThreeMaps();
  // Both entries replace the same tiles file, and the expected text still has a pair of renames
  // for each, in list order.
  definition.art = {Art("TILES000", "MYART"), Art("TILES000", "OTHER")};
  definition.sounds = {Sound("12000", "BOOM")};
  WriteLaunchScript(definition, kNames, files, clock);
  WriteArtEditorScript(definition, kNames, files, clock);
  const std::string swap_in =
      "REN TILES000.ART TILES000.BAK\r\nREN MYART.ART TILES000.ART\r\n"
      "REN TILES000.ART TILES000.BAK\r\nREN OTHER.ART TILES000.ART\r\n";
  const std::string swap_back =
      "REN TILES000.ART MYART.ART\r\nREN TILES000.BAK TILES000.ART\r\n"
      "REN TILES000.ART OTHER.ART\r\nREN TILES000.BAK TILES000.ART\r\n";
  const std::string launch = files.Read("ABC#.BAT");
  EXPECT_EQ(launch, kBanner + "CLS\r\n@ECHO OFF\r\n" + swap_in +
                        "BARF SOUNDS.RFF @ABC!.RSF\r\nBLOOD -INI ABC!.INI\r\nCLS\r\n@ECHO OFF\r\n" +
                        swap_back +
                        "DEL SOUNDS.RFF\r\nREN SOUNDS.BAK SOUNDS.RFF\r\n"
                        "ECHO Original Blood files restored!\r\nECHO.\r\n");
  // An art entry costs four lines, two renames in and two back; the sound adds three: BARF, DEL
  // and REN.
  EXPECT_EQ(LineCount(launch), 14 + 4 * 2 + 3);
  const std::string art = files.Read("ABC!.BAT");
  EXPECT_EQ(art, kBanner + "CLS\r\n@ECHO OFF\r\n" + swap_in + "EDITART\r\nCLS\r\n@ECHO OFF\r\n" +
                     swap_back + "ECHO Original Blood files restored!\r\nECHO.\r\n");
  // The definition still has its sound, but that adds no line to the art editor script.
  EXPECT_EQ(LineCount(art), 14 + 4 * 2);
}

TEST(SoundResourceScriptTest, OneResourceLineAndAnEmptyLinePerSound) {
  MemoryFileSystem files;
  // Stored in lower case and asked for as BOOM, so the lookup has to ignore case. The second file
  // is empty, which gives a length of 0 and not a failure.
  files.Add("boom.raw", std::string(4410, 'x'));
  files.Add("ZAP12345.RAW", "");
  EpisodeDefinition definition = ThreeMaps();
  definition.sounds = {Sound("12000", "BOOM"), Sound("1.2e4", "ZAP12345"), Sound("12001", "BOOM")};
  const std::vector<std::uint64_t> lengths = WriteSoundResourceScript(definition, kNames, files);
  const std::string script = files.Read("ABC!.RSF");
  EXPECT_EQ(script,
            "RESOURCE \"BOOM.RAW\"; DATA \"BOOM.SFX\" as 12000: 150, 0x10000, 0x0, 5, -1, "
            "\"BOOM\";\r\n\r\n"
            "RESOURCE \"ZAP12345.RAW\"; DATA \"ZAP12345.SFX\" as 1.2e4: 150, 0x10000, 0x0, 5, -1, "
            "\"ZAP12345\";\r\n\r\n"
            "RESOURCE \"BOOM.RAW\"; DATA \"BOOM.SFX\" as 12001: 150, 0x10000, 0x0, 5, -1, "
            "\"BOOM\";\r\n\r\n");
  // The fixed part of the line, with the five-character number, takes 68 characters; the
  // four-letter name appears three times, which gives 80.
  EXPECT_EQ(script.find("\r\n"), 68u + 3 * 4);
  EXPECT_EQ(lengths, (std::vector<std::uint64_t>{4410, 0, 4410}));
}

TEST(SoundResourceScriptTest, NothingWithoutSoundsAndAMissingSoundFails) {
  MemoryFileSystem files;
  // Earlier content shows whether the writer touches the file when there are no sounds.
  files.Add("ABC!.RSF", "earlier run");
  EpisodeDefinition definition = ThreeMaps();
  EXPECT_TRUE(WriteSoundResourceScript(definition, kNames, files).empty());
  EXPECT_EQ(files.Read("ABC!.RSF"), "earlier run");
  definition.sounds = {Sound("12000", "GONE")};
  try {
    WriteSoundResourceScript(definition, kNames, files);
    // Reached when nothing was thrown; without it a writer that ignores the missing file would
    // pass.
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.name(), "GONE.RAW");
  }
}

TEST(ReferenceFileTest, DurationsAreTenthsOfASecondRounded) {
  // 22050 bytes last one second, so a tenth is 2205 bytes. 1102 / 2205 is just under a half and
  // gives 0, 1103 is just over and gives 1; as 2205 is odd, no whole byte count falls exactly on a
  // half. The last case is 32768 * 2205 + 1.
  const std::pair<std::uint64_t, std::int64_t> cases[] = {
      {0, 0},    {1102, 0}, {1103, 1},   {2205, 1},
      {3307, 1}, {3308, 2}, {22050, 10}, {72'253'441, 32768},  // beyond 16 bits: the true value
  };
  for (auto [bytes, tenths] : cases) EXPECT_EQ(SoundDuration(bytes), tenths) << bytes;
}

TEST(ReferenceFileTest, BannerThenDurationsTable) {
  MemoryFileSystem files;
  FakeClock clock;
  EpisodeDefinition definition = ThreeMaps();
  definition.sounds = {Sound("12000", "ABCDEFGH"), Sound("12345", "Z")};
  // Lengths go with the sounds by position: 100000 / 2205 is about 45.35, shown as 45.
  auto reference = OpenReferenceFile(definition, {22050, 100'000}, kNames, files, clock);
  reference->Close();
  const std::string banner = testing::ExpectedBanner(";");
  EXPECT_EQ(files.Read("ABC#.TXT"), banner +
                                        "\r\n"
                                        "--------------------------------\r\n"
                                        "        SOUND DURATIONS\r\n"
                                        "--------------------------------\r\n"
                                        "  number  name       time\r\n"
                                        "  12000   ABCDEFGH   10 \r\n"
                                        "  12345   Z          45 \r\n");

  // The same file name is used again: the earlier table must be gone, and without sounds the
  // banner stands alone.
  definition.sounds.clear();
  OpenReferenceFile(definition, {}, kNames, files, clock)->Close();
  EXPECT_EQ(files.Read("ABC#.TXT"), banner);
}

TEST(ZipScriptTest, PacksTheProjectInOrder) {
  MemoryFileSystem files;
  EpisodeDefinition definition;
  definition.maps.resize(1);
  definition.maps[0].map_file_name = "E1M1";
  WriteZipScript(definition, kNames, files);
  const std::string closing =
      "CLS\r\n@ECHO OFF\r\n"
      "echo.\r\necho.\r\necho.\r\necho.\r\necho.\r\necho.\r\necho.\r\necho.\r\necho.\r\n"
      "echo                      KLOSTAVIN says: PROJECT HAS BEEN ZIPPED!\r\n"
      "echo.\r\necho.\r\necho.\r\n"
      "echo                            hit any key to close window\r\n"
      "pause>nul\r\n";
  EXPECT_EQ(files.Read("ABCZ.BAT"),
            "PKZIP ABC! ABC!.INI\r\nPKZIP ABC! ABC#.BAT\r\nPKZIP ABC! E1M1.MAP\r\n"
            "PKZIP ABC! ABC!.RSF\r\n" +
                closing);
  // Four PKZIP lines and 17 closing ones. The resource script is listed even though this project
  // has no sounds.
  EXPECT_EQ(LineCount(files.Read("ABCZ.BAT")), 21);

  definition = ThreeMaps();
  definition.sounds = {Sound("12000", "S1"), Sound("12001", "S2")};
  definition.art = {Art("TILES000", "A1"), Art("TILES001", "A2"), Art("TILES002", "A3")};
  WriteZipScript(definition, kNames, files);
  EXPECT_EQ(files.Read("ABCZ.BAT"),
            "PKZIP ABC! ABC!.INI\r\nPKZIP ABC! ABC#.BAT\r\n"
            "PKZIP ABC! S1.RAW\r\nPKZIP ABC! S2.RAW\r\n"
            "PKZIP ABC! A1.ART\r\nPKZIP ABC! A2.ART\r\nPKZIP ABC! A3.ART\r\n"
            "PKZIP ABC! E1M1.MAP\r\nPKZIP ABC! E1M2.MAP\r\nPKZIP ABC! E1M3.MAP\r\n"
            "PKZIP ABC! ABC!.RSF\r\n" +
                closing);
}

}  // namespace
}  // namespace moldux
