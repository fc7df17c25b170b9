
/*
 * Plays whole runs against a folder in memory and compares the exit status, the console text and
 * the files left behind. RunOnce takes the folder, the lines typed at the prompt and, where given,
 * the command's arguments; the folder belongs to the test, which can look into it afterwards. The
 * cases show the order of a run: the name is asked for, the definition is read to its end, the
 * files it lists are looked for, and then the output files are written one after another. A
 * failure ends the run at its stage with status 1.
 */
#include <gtest/gtest.h>

#include "driver/screens.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux {
namespace {

using testing::MemoryFileSystem;

using testing::RunOnce;
using testing::RunOutcome;

const std::string kTitle = std::string(15, ' ') + kTitleText + "\n\n";
const std::string kPrompt = "  Enter project name (max 7 characters)? ";
// Compiling starts on a new screen, so the title is expected a second time after the prompt.
const std::string kCompiling = kTitle + "  Compiling...\n\n";
const std::string kError = " <<< ERROR >>> ";

// The [end] mark is needed, as a run without it stops before writing. The entry asks for E1M1.MAP,
// so a test that is to succeed has to add that file.
const char* const kOneMap = "[map]\r\ne1m1 \"first\" song\r\n[end]\r\n";

TEST(RunDriverTest, NoDefinitionNameShowsUsageOnly) {
  MemoryFileSystem files;
  // An argument of blanks counts as no name. The typed "abc" stays unread, because the usage is
  // shown before any prompt.
  for (auto arguments : {std::vector<std::string>{}, std::vector<std::string>{"  "}}) {
    RunOutcome result = RunOnce(files, {"abc"}, arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.reads, 0);
    EXPECT_TRUE(result.console.starts_with(kTitle + "  Usage: MOLDUX [filename].DEF\n"));
  }
  EXPECT_TRUE(files.Names().empty());
}

TEST(RunDriverTest, LongAnswerStartsOverAndEmptyAnswerEndsQuietly) {
  MemoryFileSystem files;
  // With an empty project name the reference file would be called "#.TXT", so this file would
  // suffer if the run went on after the empty answer.
  files.Add("#.TXT", "not touched");
  // Eight characters are one over the limit, which brings a new title screen and not "Redo from
  // start". The folder has no EP.DEF, yet the status is 0: the empty answer ends the run before
  // the definition is needed.
  RunOutcome result = RunOnce(files, {"eightchr", ""});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, kTitle + kPrompt + "eightchr\n\n" + kTitle + kPrompt + "\n\n\n");
  EXPECT_EQ(files.Read("#.TXT"), "not touched");

  RunOutcome ended = RunOnce(files, {});  // the input ends at the prompt
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.console, kTitle + kPrompt + "\n\n\n");
}

TEST(RunDriverTest, SevenByteAnswerAfterALongOneIsAccepted) {
  MemoryFileSystem files;
  files.Add("EP.DEF", kOneMap);
  files.Add("E1M1.MAP", "");
  // "toolong1" has 8 characters and is refused, "seven77" has exactly the 7 allowed.
  RunOutcome result = RunOnce(files, {"toolong1", "seven77"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(files.Has("SEVEN77#.BAT"));
  EXPECT_TRUE(files.Has("SEVEN77!.INI"));
}

TEST(RunDriverTest, MissingDefinitionFileKeepsAnEarlierReferenceFile) {
  MemoryFileSystem files;
  // Added in small letters and read back in capitals below: the folder in memory ignores letter
  // case, as DOS does.
  files.Add("abc#.txt", "from an earlier run");
  RunOutcome result = RunOnce(files, {"abc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.console,
            kTitle + kPrompt + "abc\n\n" + kCompiling + kError + " File not found.\n\n");
  EXPECT_EQ(files.Read("ABC#.TXT"), "from an earlier run");
}

TEST(RunDriverTest, FailureAfterASoundEntryKeepsAnEarlierReferenceFile) {
  MemoryFileSystem files;
  files.Add("ABC#.TXT", "from an earlier run");
  // The sound entry stands before the title that fails, so a run that wrote its reference file
  // while still reading would have replaced the earlier one by then. BOOM.RAW is not in the folder
  // either, but the title is reported, as reading comes before the search for files.
  files.Add("EP.DEF", "[snd]\r\n12000 boom\r\n[epi]\r\nthis title is far too long to keep\r\n");
  RunOutcome result = RunOnce(files, {"abc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.console.ends_with(kError + " Episode name too long.\n\n"));
  EXPECT_EQ(files.Read("ABC#.TXT"), "from an earlier run");
}

TEST(RunDriverTest, DefinitionWithoutEndMarkWritesNothing) {
  MemoryFileSystem files;
  files.Add("EP.DEF", "[map]\ne1m1 \"a\"\n");
  files.Add("E1M1.MAP", "");
  RunOutcome result = RunOnce(files, {"abc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(
      result.console.ends_with(kError + " Definition file ends without its [END] mark.\n\n"));
  EXPECT_EQ(files.Names().size(), 2u);
}

TEST(RunDriverTest, PresenceCheckNamesTheFirstMissingFile) {
  MemoryFileSystem files;
  // E1M2.MAP and the art file for "gone" are both absent. Maps are looked for before art, and the
  // run stops at the first gap.
  files.Add("EP.DEF", "[map]\r\ne1m1 \"a\"\r\ne1m2 \"b\"\r\n[art]\r\n000 gone\r\n[end]\r\n");
  files.Add("e1m1.map", "");
  RunOutcome result = RunOnce(files, {"abc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.console,
            kTitle + kPrompt + "abc\n\n" + kCompiling + kError + " E1M2.MAP not found.\n\n");
  EXPECT_EQ(files.Names().size(), 2u);
}

TEST(RunDriverTest, ProjectNameIsCapitalisedForEveryFile) {
  MemoryFileSystem files;
  files.Add("EP.DEF", kOneMap);
  files.Add("E1M1.MAP", "");
  RunOutcome result = RunOnce(files, {"  abc   "});
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"ABC#.BAT", "ABC$.BAT", "ABC!.INI", "ABCZ.BAT"}) {
    EXPECT_TRUE(files.Has(name)) << name;
  }
  // Neither sounds nor quotes: the reference file is written, then deleted.
  EXPECT_FALSE(files.Has("ABC#.TXT"));
  // The definition has no [snd] and no [art] section, so neither the sound script nor the art
  // script is made.
  EXPECT_FALSE(files.Has("ABC!.RSF"));
  EXPECT_FALSE(files.Has("ABC!.BAT"));
  EXPECT_NE(result.console.find("  Files Created:\n\n     ABC#.BAT"), std::string::npos);
}

// A generated file that cannot be written ends the run with a message that
// names it; what was written before stays.
TEST(RunDriverTest, GeneratedFileFailuresNameTheFile) {
  // One map, one art file and one sound make the run produce every output file that the cases
  // spoil.
  const char* const definition =
      "[map]\r\ne1m1 \"a\"\r\n[art]\r\n000 art1\r\n[snd]\r\n12000 boom\r\n[end]\r\n";
  // The cases follow the order in which the run gets to its files. ABC#.TXT comes twice: failing
  // to create it is reported right after ABC!.RSF, but a failed write of it once ABCZ.BAT has been
  // written.
  struct Case {
    const char* name;
    bool folder;
    const char* message;
    // A sample and not the full list: the case of ABC!.INI leaves out the two scripts written
    // first.
    std::vector<std::string> written_before;
  } cases[] = {
      {"ABC#.BAT", true, " Cannot create ABC#.BAT.", {}},
      {"ABC$.BAT", false, " Cannot write ABC$.BAT in full.", {"ABC#.BAT"}},
      {"ABC!.RSF", true, " Cannot create ABC!.RSF.", {"ABC#.BAT", "ABC$.BAT"}},
      {"ABC#.TXT", true, " Cannot create ABC#.TXT.", {"ABC#.BAT", "ABC$.BAT", "ABC!.RSF"}},
      {"ABC!.INI", false, " Cannot write ABC!.INI in full.", {"ABC!.RSF", "ABC#.TXT"}},
      {"ABC!.BAT", true, " Cannot create ABC!.BAT.", {"ABC!.INI", "ABC#.TXT"}},
      {"ABCZ.BAT", false, " Cannot write ABCZ.BAT in full.", {"ABC!.BAT", "ABC#.TXT"}},
      {"ABC#.TXT", false, " Cannot write ABC#.TXT in full.", {"ABCZ.BAT"}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Add("EP.DEF", definition);
    files.Add("E1M1.MAP", "");
    files.Add("ART1.ART", "");
    files.Add("BOOM.RAW", "");
    // A folder of the same name makes creating the file fail; otherwise the file is created and
    // the writing fails. Each way has its own message.
    if (c.folder) {
      files.AddFolder(c.name);
    } else {
      files.FailWritesTo(c.name);
    }
    RunOutcome result = RunOnce(files, {"abc"});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_NE(result.console.find(kError + c.message + "\n"), std::string::npos) << c.name << "\n"
                                                                                 << result.console;
    for (const std::string& before : c.written_before) {
      // The contents are compared, so a file that was merely created would not do.
      EXPECT_NE(files.Read(before), "") << before << " before " << c.name;
    }
  }
}

}  // namespace
}  // namespace moldux
