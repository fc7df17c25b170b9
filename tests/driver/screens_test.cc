/*
 * Compares the console screens with their expected text, escape sequences included, for a
 * terminal, a terminal without colour and plain output. Each test wraps a FakeConsole in a
 * ConsoleOutput, lets one screen function write to it and reads the device back. For the summary
 * the tests make up a definition of the wanted size, and the screen works out from the counts
 * which files to list.
 */
#include "driver/screens.h"

#include <gtest/gtest.h>

#include "support/fake_console.h"

namespace moldux {
namespace {

using testing::FakeConsole;

// Ends in a single line break; the tests add the empty row that follows it.
const std::string kTitleLine = std::string(15, ' ') + kTitleText + "\n";

TEST(TitleBarTest, TerminalGetsARedBarWithTheTitleFromColumn16) {
  FakeConsole device({}, /*terminal=*/true);
  ConsoleOutput console(device);
  TitleBar(console);
  // The order matters: clear the screen, go to the top left, set yellow on red, and fill the row
  // with 80 blanks. Then the cursor returns to row 1, column 16, to write the title over the bar.
  // Column 16 matches the 15 blanks of the plain form. Last comes grey on black, or later text
  // would stay in the bar's colours.
  EXPECT_EQ(device.Written(), "\x1b[2J\x1b[H\x1b[93;41m" + std::string(80, ' ') + "\n\x1b[1;16H" +
                                  kTitleText + "\n\x1b[37;40m\n");
}

TEST(TitleBarTest, PlainOutputGetsTheIndentedTitleAndAnEmptyRow) {
  FakeConsole device;
  ConsoleOutput console(device);
  TitleBar(console);
  EXPECT_EQ(device.Written(), kTitleLine + "\n");
}

TEST(TitleBarTest, NoColourKeepsClearingAndCursorMoves) {
  FakeConsole device({}, /*terminal=*/true, /*no_colour=*/true);
  ConsoleOutput console(device);
  // Just the sequences that end in "m" drop out; the title still needs the cursor move to land on
  // the bar.
  TitleBar(console);
  EXPECT_EQ(device.Written(),
            "\x1b[2J\x1b[H" + std::string(80, ' ') + "\n\x1b[1;16H" + kTitleText + "\n\n");
}

TEST(ErrorLineTest, PrefixIsYellowOnRedThenGrey) {
  FakeConsole device({}, true);
  ConsoleOutput console(device);
  ErrorLine(console);
  // The colour is set back within the prefix, so the message written after it comes out grey on
  // black.
  EXPECT_EQ(device.Written(), "\x1b[93;41m <<< ERROR >>> \x1b[37;40m");
}

TEST(UsageScreenTest, ProgramCallIsYellowOnTheUsageLine) {
  FakeConsole device({}, true);
  ConsoleOutput console(device);
  UsageScreen(console);
  const std::string& text = device.Written();
  // The yellow lasts beyond the line break and the empty row. No title is expected here, as
  // UsageScreen does not draw one itself.
  EXPECT_TRUE(text.starts_with("  Usage: \x1b[93;40mMOLDUX [filename].DEF\n\n\x1b[37;40m"));
  // The row of two blanks belongs to the screen's text and must not be trimmed.
  EXPECT_NE(text.find("\n  \n  If a map needs quotes"), std::string::npos);
  EXPECT_TRUE(text.ends_with(
      "\n\n  A BAT file you can run in Windows to Zip the project will also be generated.\n"));
}

// The entries are left at their defaults, since the tests look at nothing but their number. Counts
// must not be negative: the cast would turn -1 into a huge size.
EpisodeDefinition WithCounts(int art, int maps, int sounds) {
  EpisodeDefinition definition;
  definition.art.resize(static_cast<std::size_t>(art));
  definition.maps.resize(static_cast<std::size_t>(maps));
  definition.sounds.resize(static_cast<std::size_t>(sounds));
  return definition;
}

TEST(SummaryScreenTest, ListsTheFilesThatRemain) {
  const OutputNames names = DeriveOutputNames("abc");
  // Art adds ABC!.BAT, sounds add ABC!.RSF, and sounds or quote files add ABC#.TXT. The rows have
  // an order of their own: ABC#.TXT is listed after ABC!.INI, although the run creates it earlier.
  struct Case {
    EpisodeDefinition definition;
    int quote_files;
    std::string files;
  } cases[] = {
      {WithCounts(0, 1, 0), 0,
       "     ABC#.BAT to install and run Blood\n"
       "     ABC$.BAT to install and run Mapedit\n"
       "     ABC!.INI\n"
       "     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n\n"},
      {WithCounts(0, 2, 1), 0,
       "     ABC#.BAT to install and run Blood\n"
       "     ABC$.BAT to install and run Mapedit\n"
       "     ABC!.RSF\n"
       "     ABC!.INI\n"
       "     ABC#.TXT reference file\n"
       "     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n\n"},
      {WithCounts(2, 3, 0), 1,
       "     ABC#.BAT to install and run Blood\n"
       "     ABC$.BAT to install and run Mapedit\n"
       "     ABC!.BAT to install and run Editart\n"
       "     ABC!.INI\n"
       "     ABC#.TXT reference file\n"
       "     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n\n"},
  };
  for (const Case& c : cases) {
    FakeConsole device;
    ConsoleOutput console(device);
    SummaryScreen(console, c.definition, c.quote_files, names);
    // Each label is padded to 12 characters with its colon, so the numbers line up, and a blank
    // follows each number. The third case shows 2, 3, 1 and 0.
    const std::string counts = "        Art: " + std::to_string(c.definition.art.size()) +
                               " \n       Maps: " + std::to_string(c.definition.maps.size()) +
                               " \n     Quotes: " + std::to_string(c.quote_files) +
                               " \n     Sounds: " + std::to_string(c.definition.sounds.size()) +
                               " \n";
    EXPECT_EQ(device.Written(), kTitleLine + "\n  Files processed:\n\n" + counts +
                                    "\n  Files Created:\n\n" + c.files);
  }
}

TEST(SummaryScreenTest, ColoursNamesYellowAndDescriptionsGrey) {
  FakeConsole device({}, true);
  ConsoleOutput console(device);
  SummaryScreen(console, WithCounts(0, 1, 0), 0, DeriveOutputNames("abc"));
  const std::string& text = device.Written();
  EXPECT_NE(text.find("\x1b[92;40m        Art: 0 \n"), std::string::npos);
  // Matched across the line break, so that the return to yellow for the next name is checked as
  // well.
  EXPECT_NE(text.find("\x1b[93;40m     ABC#.BAT\x1b[37;40m to install and run Blood\n"
                      "\x1b[93;40m     ABC$.BAT"),
            std::string::npos);
  EXPECT_NE(text.find("     ABC!.INI\n\x1b[93;40m     ABCZ.BAT\x1b[37;40m <-- Run"),
            std::string::npos);
}

TEST(SummaryScreenTest, ArchiveFollowsTheZipScriptInTheSameColours) {
  FakeConsole device({}, true);
  ConsoleOutput console(device);
  // With the archive the closing empty row moves down behind ABC!.ZIP, and the row of the zip
  // script ends in a single line break.
  SummaryScreen(console, WithCounts(0, 1, 0), 0, DeriveOutputNames("abc"), /*archived=*/true);
  EXPECT_TRUE(device.Written().ends_with(
      "\x1b[93;40m     ABCZ.BAT\x1b[37;40m <-- Run this file in Windows to ZIP project!\n"
      "\x1b[93;40m     ABC!.ZIP\x1b[37;40m the episode, zipped\n\n"));

  // The same rows without a terminal, where the colour sequences must be absent.
  FakeConsole plain;
  ConsoleOutput plain_console(plain);
  SummaryScreen(plain_console, WithCounts(0, 1, 0), 0, DeriveOutputNames("abc"), true);
  EXPECT_TRUE(
      plain.Written().ends_with("     ABCZ.BAT <-- Run this file in Windows to ZIP project!\n"
                                "     ABC!.ZIP the episode, zipped\n\n"));
}

}  // namespace
}  // namespace moldux
