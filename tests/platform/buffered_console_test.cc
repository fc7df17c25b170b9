// The console of every system on fake streams: when output is sent, and the
// colour decision from TERM and NO_COLOR.
#include "platform/buffered_console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace moldux {
namespace {

// Streams that log what reaches them.
class FakeStreams : public ConsoleStreams {
 public:
  explicit FakeStreams(std::vector<std::string>& log, bool escapes = true)
      : log_(log), escapes_(escapes) {}

  bool OutputTakesEscapes() override {
    log_.push_back("escapes?");
    return escapes_;
  }
  bool InputIsTerminal() override { return false; }
  OutputResult WriteOutput(std::string_view bytes) override {
    log_.push_back("out " + std::string(bytes));
    return result;
  }
  void WriteError(std::string_view bytes) override { log_.push_back("err " + std::string(bytes)); }
  std::optional<std::string> ReadLine(std::size_t) override {
    log_.push_back("read");
    return "typed";
  }

  OutputResult result;  // of every write to standard output

 private:
  std::vector<std::string>& log_;
  bool escapes_;
};

TEST(BufferedConsoleTest, OutputIsHeldBackUntilFlushReadErrorBlockOrEnd) {
  std::vector<std::string> log;
  {
    BufferedConsole console(std::make_unique<FakeStreams>(log), "xterm", "");
    log.clear();
    console.Write("a");
    console.Write("b");
    console.Flush();
    console.Flush();  // nothing more to send
    console.Write("prompt ");
    EXPECT_EQ(console.ReadLine(10), "typed");
    console.Write("c");
    console.WriteError("error");
    console.Write(std::string(kConsoleOutputBlock - 1, 'x'));
    console.Write("y");  // the block is full
    console.Write("end");
    EXPECT_EQ(log.size(), 6u);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"out ab", "out prompt ", "read", "out c", "err error",
                                           "out " + std::string(kConsoleOutputBlock - 1, 'x') + "y",
                                           "out end"}));
}

// Output that failed is reported with the first reason; a reader that has
// gone is no failure. Either way nothing more is sent.
TEST(BufferedConsoleTest, LostOutputIsToldAndTheRestDropped) {
  for (const OutputResult& result :
       {OutputResult{OutputResult::Kind::kFailed, "No space left on device"},
        OutputResult{OutputResult::Kind::kReaderGone, ""}}) {
    std::vector<std::string> log;
    auto streams = std::make_unique<FakeStreams>(log);
    FakeStreams& fake = *streams;
    BufferedConsole console(std::move(streams), "", "");
    log.clear();
    console.Write("first");
    console.Flush();
    EXPECT_EQ(console.OutputFailure(), std::nullopt);
    fake.result = result;
    console.Write("lost");
    console.Flush();
    fake.result.reason = "another reason";
    console.Write("dropped");
    console.Flush();
    console.WriteError("error");
    EXPECT_EQ(log, (std::vector<std::string>{"out first", "out lost", "err error"}));
    if (result.kind == OutputResult::Kind::kFailed) {
      EXPECT_EQ(console.OutputFailure(), "No space left on device");
    } else {
      EXPECT_EQ(console.OutputFailure(), std::nullopt);
    }
  }
}

TEST(BufferedConsoleTest, TermAndNoColorDecideTheEscapes) {
  struct Case {
    const char* term;
    const char* no_colour;
    bool escapes;  // what the streams say
    bool terminal, colour_disabled, asked;
  };
  for (const Case& c :
       {Case{"xterm", "", true, true, false, true}, Case{"", "1", true, true, true, true},
        Case{"xterm", "", false, false, false, true},
        // Not asked: on Windows, asking turns escapes on.
        Case{"dumb", "", true, false, false, false}, Case{"dumber", "", true, true, false, true}}) {
    SCOPED_TRACE(std::string(c.term) + " " + c.no_colour);
    std::vector<std::string> log;
    BufferedConsole console(std::make_unique<FakeStreams>(log, c.escapes), c.term, c.no_colour);
    EXPECT_EQ(console.OutputIsTerminal(), c.terminal);
    EXPECT_EQ(console.ColourDisabled(), c.colour_disabled);
    EXPECT_EQ(log.size(), c.asked ? 1u : 0u);
  }
}

}  // namespace
}  // namespace moldux
