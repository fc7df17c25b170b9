// Whole runs (fake console, memory files) on what arrives at the prompt:
// answers that never lead anywhere, input that cannot be read, typed control
// bytes, and when the console output is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"

namespace moldux {
namespace {

using testing::FakeConsole;
using testing::MemoryFileSystem;

const char* const kOneMap = "[map]\r\ne1m1 \"first\" song\r\n[end]\r\n";
const std::string kPrompt = "  Enter project name (max 7 characters)? ";
const std::string kTooMany = " No usable project name in 10 answers.";

struct Outcome {
  int status;
  std::string error;  // the message after the error prefix, if any
  int reads;
  FakeConsole console;
};

Outcome RunTyped(std::vector<std::string> typed, bool terminal = false,
                 const std::string& read_failure = "") {
  MemoryFileSystem files;
  files.Add("EP.DEF", kOneMap);
  files.Add("E1M1.MAP", "m");
  FakeConsole console(std::move(typed), terminal);
  if (!read_failure.empty()) console.FailAfterTyped(read_failure);
  testing::FakeClock clock;
  const int status = RunMoldux({"ep.def"}, console, files, clock);
  return {status, testing::ErrorMessage({status, console.Written(), console.Reads()}),
          console.Reads(), console};
}

std::vector<std::string> Repeated(const std::string& line, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

std::vector<std::string> Then(std::vector<std::string> lines, const std::string& last) {
  lines.push_back(last);
  return lines;
}

TEST(TypedInputTest, PipedInputStopsAtTheTenthUnusableAnswer) {
  std::vector<std::string> five_long_five_refused = Repeated("eightchr", 5);
  for (const std::string& line : Repeated("a,b", 5)) five_long_five_refused.push_back(line);
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    int status;
    const char* error;
    int reads;
  } cases[] = {
      {"ten refused", Repeated("a,b", 12), 1, " No usable project name in 10 answers.", 10},
      {"ten too long", Repeated("eightchr", 12), 1, " No usable project name in 10 answers.", 10},
      {"long and refused together", Then(five_long_five_refused, "ok"), 1,
       " No usable project name in 10 answers.", 10},
      {"nine, then a name", Then(Repeated("a,b", 9), "ok"), 0, "", 10},
      {"nine long, then the end", Repeated("eightchr", 9), 0, "", 10},
  };
  for (const Case& c : cases) {
    Outcome outcome = RunTyped(c.typed);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_EQ(outcome.error, c.error) << c.what;
    EXPECT_EQ(outcome.reads, c.reads) << c.what;
  }
  // The tenth answer is echoed and followed by the error line, not by
  // "Redo from start" or a new screen.
  const std::string written = RunTyped(Repeated("a,b", 10)).console.Written();
  EXPECT_TRUE(written.ends_with(kPrompt + "a,b\n <<< ERROR >>> " + kTooMany + "\n\n")) << written;
}

TEST(TypedInputTest, TerminalInputHasNoAnswerLimit) {
  Outcome outcome = RunTyped(Then(Repeated("a,b", 15), "ok"), /*terminal=*/true);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.reads, 16);
}

TEST(TypedInputTest, UnreadableInputIsAnErrorLine) {
  Outcome outcome = RunTyped({"a,b"}, /*terminal=*/false, "Input/output error");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, " Cannot read standard input (Input/output error).");
  // The error line starts on a line of its own.
  EXPECT_NE(outcome.console.Written().find("Redo from start\n" + kPrompt + "\n <<< ERROR"),
            std::string::npos)
      << outcome.console.Written();
  Outcome typed = RunTyped({}, /*terminal=*/true, "Input/output error");
  EXPECT_EQ(typed.status, 1);
  EXPECT_NE(typed.console.Written().find("Cannot read standard input (Input/output error)."),
            std::string::npos);
  // The end of the input stays an empty answer.
  Outcome ended = RunTyped({"a,b"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.error, "");
}

TEST(TypedInputTest, EchoShowsControlBytesInCaretForm) {
  Outcome outcome = RunTyped({"\x1b]2;x\x07\tok\x7f\x01\x1f", "ok"});
  EXPECT_NE(outcome.console.Written().find(kPrompt + "^[]2;x^G\tok^?^A^_\nRedo from start\n"),
            std::string::npos)
      << outcome.console.Written();
  EXPECT_EQ(outcome.console.Written().find('\x1b'), std::string::npos);
  // A terminal echoes by itself: nothing is written for the line.
  Outcome typed = RunTyped({"\x1b", ""}, /*terminal=*/true);
  EXPECT_NE(typed.console.Written().find("? Redo from start"), std::string::npos);
}

TEST(TypedInputTest, ScreensAreSentWhenCompleteAndBeforeEachPrompt) {
  Outcome outcome = RunTyped({"ok"}, /*terminal=*/false);
  ASSERT_EQ(outcome.status, 0);
  std::vector<std::string> sent = outcome.console.FlushedScreens();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_TRUE(sent[0].ends_with(kPrompt)) << sent[0];
  EXPECT_TRUE(sent[1].ends_with("  Compiling...\n\n")) << sent[1];
  EXPECT_TRUE(sent[2].ends_with("<-- Run this file in Windows to ZIP project!\n\n")) << sent[2];
  EXPECT_EQ(sent[3], outcome.console.Written());
}

}  // namespace
}  // namespace moldux
