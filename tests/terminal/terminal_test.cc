// The screens as a terminal shows them: the built program runs on a
// pseudo-terminal and libvterm renders what it writes; the tests look at the
// cells (text, colours) and the cursor, and at how the program ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"
#include "terminal/terminal_session.h"

namespace moldux {
namespace {

using testing::kDefaultColour;
using testing::SessionSetup;
using testing::TerminalSession;

// ANSI palette indexes as the terminal holds them.
constexpr int kBlack = 0;
constexpr int kRed = 1;
constexpr int kLightGrey = 7;
constexpr int kLightGreen = 10;
constexpr int kYellow = 11;

const std::string kTitle =
    std::string(15, ' ') + "MOLDUX v1.0 - Blood episode compiler by KLOSTAVIN";
const std::string kPrompt = "  Enter project name (max 7 characters)?";
constexpr int kPromptEnd = 42;  // the cursor's column after the prompt

class TerminalTest : public ::testing::Test {
 protected:
  TerminalTest() { folder_.CopyFrom(MOLDUX_DEMO); }

  SessionSetup Setup(std::vector<std::string> arguments) const {
    SessionSetup setup;
    setup.folder = folder_.PathText();
    setup.arguments = std::move(arguments);
    return setup;
  }

  testing::TempFolder folder_;
};

// Every cell of columns `first` to `last` of `row` has these colours.
::testing::AssertionResult ColoursAre(const TerminalSession& session, int row, int first, int last,
                                      int foreground, int background) {
  for (int column = first; column <= last; ++column) {
    testing::ScreenCell cell = session.Cell(row, column);
    if (cell.foreground != foreground || cell.background != background) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column << " ('" << cell.text << "') is "
             << cell.foreground << " on " << cell.background << ", not " << foreground << " on "
             << background << "\n"
             << session.Screen();
    }
  }
  return ::testing::AssertionSuccess();
}

// The red title bar across row 1, the title from column 16.
void ExpectTitleBar(const TerminalSession& session) {
  EXPECT_EQ(session.Row(1), kTitle);
  EXPECT_TRUE(ColoursAre(session, 1, 1, TerminalSession::kColumns, kYellow, kRed));
}

void ExpectPenIsTheTerminalDefault(const TerminalSession& session) {
  EXPECT_EQ(session.PenForeground(), kDefaultColour);
  EXPECT_EQ(session.PenBackground(), kDefaultColour);
}

// Waits until the prompt stands complete in `row`, the cursor after it: the
// program has asked and reads the answer next. Its read may start only a
// little later; what is typed waits in the terminal until then.
bool WaitForPrompt(TerminalSession& session, int row = 3) {
  return session.WaitUntil([&] {
    return session.Row(row) == kPrompt && session.CursorRow() == row &&
           session.CursorColumn() == kPromptEnd;
  });
}

// How the program ended, for a failure message.
std::string Ending(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

::testing::AssertionResult ExitedWith(int status, int code) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == code) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Ending(status);
}

::testing::AssertionResult KilledBy(int status, int signal_number) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal_number) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Ending(status);
}

TEST_F(TerminalTest, UsageScreen) {
  TerminalSession session(Setup({}));
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 0));
  ExpectTitleBar(session);
  EXPECT_EQ(session.Row(3), "  Usage: MOLDUX [filename].DEF");
  EXPECT_TRUE(ColoursAre(session, 3, 1, 9, kLightGrey, kBlack));
  EXPECT_TRUE(ColoursAre(session, 3, 10, 30, kYellow, kBlack));
  EXPECT_EQ(session.Row(5), "  The DEF file will be compiled to generate files used by Blood.");
  EXPECT_TRUE(ColoursAre(session, 5, 1, 64, kLightGrey, kBlack));
  EXPECT_EQ(session.Row(15),
            "  A BAT file you can run in Windows to Zip the project will also be generated.");
  EXPECT_EQ(session.CursorRow(), 16);
  EXPECT_EQ(session.CursorColumn(), 1);
  ExpectPenIsTheTerminalDefault(session);
}

TEST_F(TerminalTest, PromptThenSummary) {
  TerminalSession session(Setup({"demo.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  EXPECT_TRUE(session.Running());
  ExpectTitleBar(session);
  EXPECT_EQ(session.Row(3), kPrompt);
  EXPECT_TRUE(ColoursAre(session, 3, 1, kPromptEnd - 1, kLightGrey, kBlack));
  EXPECT_EQ(session.CursorRow(), 3);
  EXPECT_EQ(session.CursorColumn(), kPromptEnd);

  session.Type("demo\r");
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 0));
  ExpectTitleBar(session);
  const char* const rows[] = {
      "  Files processed:",
      "",
      "        Art: 1",
      "       Maps: 2",
      "     Quotes: 1",
      "     Sounds: 1",
      "",
      "  Files Created:",
      "",
      "     DEMO#.BAT to install and run Blood",
      "     DEMO$.BAT to install and run Mapedit",
      "     DEMO!.BAT to install and run Editart",
      "     DEMO!.RSF",
      "     DEMO!.INI",
      "     DEMO#.TXT reference file",
      "     DEMOZ.BAT <-- Run this file in Windows to ZIP project!",
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(session.Row(3 + i), rows[i]) << session.Screen();
  EXPECT_TRUE(ColoursAre(session, 3, 1, 18, kLightGrey, kBlack));
  for (int row = 5; row <= 8; ++row)
    EXPECT_TRUE(ColoursAre(session, row, 1, 14, kLightGreen, kBlack));
  for (int row = 12; row <= 18; ++row)
    EXPECT_TRUE(ColoursAre(session, row, 1, 14, kYellow, kBlack));
  EXPECT_TRUE(ColoursAre(session, 12, 15, 39, kLightGrey, kBlack));
  EXPECT_TRUE(ColoursAre(session, 18, 15, 58, kLightGrey, kBlack));
  EXPECT_EQ(session.CursorRow(), 21);
  EXPECT_EQ(session.CursorColumn(), 1);
  ExpectPenIsTheTerminalDefault(session);
  EXPECT_TRUE(folder_.Has("DEMO!.INI"));
}

TEST_F(TerminalTest, LongAnswerRedrawsTheScreen) {
  TerminalSession session(Setup({"demo.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  session.Type("toolongname\r");
  // The terminal echoes the answer; the program then starts over.
  ASSERT_TRUE(session.WaitForText("toolongname"));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  EXPECT_EQ(session.Screen().find("toolongname"), std::string::npos);
  ExpectTitleBar(session);
  for (int row = 4; row <= TerminalSession::kRows; ++row) EXPECT_EQ(session.Row(row), "");
  EXPECT_EQ(session.CursorRow(), 3);
  EXPECT_EQ(session.CursorColumn(), kPromptEnd);
  session.Type("\r");  // an empty answer ends the run
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 0));
  ExpectPenIsTheTerminalDefault(session);
}

TEST_F(TerminalTest, RefusedAnswerSaysRedoFromStart) {
  TerminalSession session(Setup({"demo.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  session.Type("a,b\r");
  ASSERT_TRUE(WaitForPrompt(session, 5)) << session.Screen();
  EXPECT_EQ(session.Row(3), kPrompt + " a,b");
  EXPECT_EQ(session.Row(4), "Redo from start");
  EXPECT_TRUE(ColoursAre(session, 4, 1, 15, kLightGrey, kBlack));
  EXPECT_EQ(session.CursorRow(), 5);
  EXPECT_EQ(session.CursorColumn(), kPromptEnd);
  session.Type("\r");
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 0));
}

// A definition of 100 GiB that takes minutes to read in any build: comment
// lines of 32 MiB, mostly holes in the file (no disk space; one page per
// line end, which shares it with the next line's ";"), then one map.
void WriteEndlessDefinition(const testing::TempFolder& folder) {
  const std::string path = (folder.Path() / "hold.def").string();
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  constexpr off_t kLine = off_t{32} << 20;
  constexpr off_t kLines = 3200;
  ASSERT_EQ(pwrite(file, ";", 1, 0), 1);
  for (off_t line = 1; line < kLines; ++line) {
    ASSERT_EQ(pwrite(file, "\n;", 2, line * kLine), 2);
  }
  const std::string rest = "\n[map]\r\nhold \"held\"\r\n[end]\r\n";
  ASSERT_EQ(pwrite(file, rest.data(), rest.size(), kLines * kLine),
            static_cast<ssize_t>(rest.size()));
  close(file);
  folder.Write("hold.map", "");
}

TEST_F(TerminalTest, CompilingScreenShowsWhileTheDefinitionIsRead) {
  WriteEndlessDefinition(folder_);
  TerminalSession session(Setup({"hold.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  session.Type("hold\r");
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(3) == "  Compiling..." && session.CursorRow() == 5;
  })) << session.Screen();
  // The run is still reading: nothing written, no summary yet.
  EXPECT_TRUE(session.Running());
  EXPECT_FALSE(folder_.Has("HOLD#.BAT"));
  ExpectTitleBar(session);
  EXPECT_EQ(session.Row(3), "  Compiling...");
  EXPECT_TRUE(ColoursAre(session, 3, 1, 14, kLightGrey, kBlack));
  for (int row = 4; row <= TerminalSession::kRows; ++row) EXPECT_EQ(session.Row(row), "");
  EXPECT_EQ(session.CursorRow(), 5);
  EXPECT_EQ(session.CursorColumn(), 1);
  // Ctrl+C while it reads: the colours go back, the signal ends the process.
  session.Type("\x03");
  EXPECT_TRUE(KilledBy(session.WaitForExit(), SIGINT));
  ExpectPenIsTheTerminalDefault(session);
}

TEST_F(TerminalTest, ErrorLine) {
  TerminalSession session(Setup({"missing.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  session.Type("abc\r");
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 1));
  ExpectTitleBar(session);
  EXPECT_EQ(session.Row(3), "  Compiling...");
  EXPECT_EQ(session.Row(5), " <<< ERROR >>>  File not found.");
  EXPECT_TRUE(ColoursAre(session, 5, 1, 15, kYellow, kRed));
  EXPECT_TRUE(ColoursAre(session, 5, 16, 31, kLightGrey, kBlack));
  ExpectPenIsTheTerminalDefault(session);
}

TEST_F(TerminalTest, NoColourKeepsTheScreenLayout) {
  SessionSetup setup = Setup({"demo.def"});
  setup.environment = {"NO_COLOR=1"};
  setup.shown_before = "an earlier screen\r\n";
  TerminalSession session(setup);
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  // Cleared, and the title placed; no colour anywhere.
  EXPECT_EQ(session.Screen().find("earlier"), std::string::npos);
  EXPECT_EQ(session.Row(1), kTitle);
  EXPECT_EQ(session.Row(3), kPrompt);
  for (int row = 1; row <= TerminalSession::kRows; ++row) {
    EXPECT_TRUE(
        ColoursAre(session, row, 1, TerminalSession::kColumns, kDefaultColour, kDefaultColour));
  }
  EXPECT_EQ(session.CursorRow(), 3);
  EXPECT_EQ(session.CursorColumn(), kPromptEnd);
  session.Type("\r");
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 0));
  ExpectPenIsTheTerminalDefault(session);
}

TEST_F(TerminalTest, CtrlCAtThePromptGivesTheColoursBack) {
  TerminalSession session(Setup({"demo.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  EXPECT_EQ(session.PenForeground(), kLightGrey);
  EXPECT_EQ(session.PenBackground(), kBlack);
  session.Type("\x03");
  EXPECT_TRUE(KilledBy(session.WaitForExit(), SIGINT));
  ExpectPenIsTheTerminalDefault(session);
  EXPECT_EQ(folder_.Files().size(), 6u);  // the demo episode alone
}

// Ctrl+D at the prompt ends the input while the terminal stays: an empty
// answer, which ends the run without an error and without files.
TEST_F(TerminalTest, EndOfInputAtThePromptIsAnEmptyAnswer) {
  TerminalSession session(Setup({"demo.def"}));
  ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
  session.Type("\x04");
  EXPECT_TRUE(ExitedWith(session.WaitForExit(), 0));
  EXPECT_EQ(session.Screen().find("ERROR"), std::string::npos) << session.Screen();
  ExpectPenIsTheTerminalDefault(session);
  EXPECT_EQ(folder_.Files().size(), 6u);  // the demo episode alone
}

// The terminal goes away at the prompt: by default the hangup ends the
// process as a signal; with SIGHUP ignored (nohup) the read fails, and the
// run ends with an error line and status 1 instead of an empty answer. The
// end is the same whether the program already waits in its read when the
// terminal goes (the read fails) or starts it only after (the read finds
// the end of the input): the prompt shows before the read starts, so both
// happen, and a refused answer typed just before the terminal goes makes the
// next read start after it has gone in most runs.
TEST_F(TerminalTest, TerminalGoneAtThePrompt) {
  for (const bool hangup_ignored : {false, true}) {
    for (const char* typed : {"", "a,b\r"}) {
      SCOPED_TRACE(std::string(hangup_ignored ? "SIGHUP ignored" : "SIGHUP default") +
                   ", typed \"" + (*typed != 0 ? "a,b" : "") + "\"");
      SessionSetup setup = Setup({"demo.def"});
      setup.hangup_ignored = hangup_ignored;
      TerminalSession session(setup);
      ASSERT_TRUE(WaitForPrompt(session)) << session.Screen();
      session.Type(typed);
      session.Hangup();
      const int status = session.WaitForExit();
      if (hangup_ignored) {
        EXPECT_TRUE(ExitedWith(status, 1));
      } else {
        EXPECT_TRUE(KilledBy(status, SIGHUP));
      }
      EXPECT_EQ(folder_.Files().size(), 6u);
    }
  }
}

}  // namespace
}  // namespace moldux
