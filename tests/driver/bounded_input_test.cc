// Whole runs on the real disk whose definition or quote file never ends in
// practice: sparse files of zeros far larger than any episode, and the
// endless /proc/self/pagemap. Every NUL byte counts towards the 64 MiB field
// limit, so each run ends soon; a deadline turns a run that reads on into a
// failure instead of a hung test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "definition/field_reader.h"
#include "driver/run_driver.h"
#include "platform/system.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/run_once.h"
#include "support/temp_folder.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kHundredGiB = std::uintmax_t{100} << 30;
const std::string kMap = "[map]\r\ne1m1 \"one\"\r\n";

// `before`, then `zeros` NUL bytes that take no disk space, then `after`:
// writing past the end leaves a hole that reads as zeros.
void WriteSparse(const testing::TempFolder& folder, const std::string& name,
                 const std::string& before, std::uintmax_t zeros, std::string after) {
  if (after.empty()) {  // the last of the zeros is written
    after.assign(1, '\0');
    --zeros;
  }
  std::ofstream out(folder.Path() / name, std::ios::binary | std::ios::trunc);
  out << before;
  out.seekp(static_cast<std::streamoff>(before.size() + zeros));
  out << after;
  ASSERT_TRUE(out.good()) << name;
}

// One run of MOLDUX in `folder` on EP.DEF, answering "abc". A run still going
// after the deadline fails the test and ends the test program, since the run
// cannot be stopped from outside.
testing::RunOutcome RunWithDeadline(const testing::TempFolder& folder) {
  auto run = std::make_shared<std::promise<testing::RunOutcome>>();
  std::future<testing::RunOutcome> outcome = run->get_future();
  std::thread([run, path = folder.PathText()] {
    std::unique_ptr<FileSystem> files = MakeFolderFileSystem(path);
    run->set_value(testing::RunOnce(*files));
  }).detach();
  if (outcome.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
    ADD_FAILURE() << "the run was still reading after 120 s";
    std::fprintf(stderr, "a run did not end: giving up\n");
    std::abort();
  }
  return outcome.get();
}

TEST(BoundedInputTest, NulBytesCountTowardsTheFieldLimitOfTheDefinition) {
  const std::string refused = " Cannot read definition file (a field is longer than 64 MiB).";
  struct Case {
    const char* what;
    std::string before;
    std::uintmax_t zeros;
    std::string after;
    const char* message;  // empty for a completed run
  } cases[] = {
      {"a sparse file of 100 GiB", "", kHundredGiB, "", refused.c_str()},
      {"a comment of NUL bytes past the limit", kMap + "; ", kMaxFieldLength - 1, "\r\n[end]\r\n",
       refused.c_str()},
      {"a comment of NUL bytes at the limit", kMap + "; ", kMaxFieldLength - 2, "\r\n[end]\r\n",
       ""},
      {"NUL bytes after the end mark are never read", kMap + "[end]\r\n", kHundredGiB, "", ""},
      {"NUL bytes inside a title are dropped", "[map]\r\ne1m1 \"o", 3, "ne\"\r\n[end]\r\n", ""},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    WriteSparse(folder, "EP.DEF", c.before, c.zeros, c.after);
    folder.Write("E1M1.MAP", "map");
    const testing::RunOutcome outcome = RunWithDeadline(folder);
    EXPECT_EQ(testing::ErrorMessage(outcome), c.message) << c.what;
    EXPECT_EQ(outcome.status, *c.message ? 1 : 0) << c.what;
    if (!*c.message) {
      EXPECT_NE(folder.Read("ABC!.INI").find("[E1M1]\r\nTitle = one\r\n"), std::string::npos)
          << c.what;
    }
  }
}

// A quote file that cannot be read to its end ends silently where the
// trouble starts; what was read before stays.
TEST(BoundedInputTest, NulBytesCountTowardsTheFieldLimitOfAQuoteFile) {
  const std::string opening = "[aut]\r\nJane\r\n[quo]\r\n01 first\r\n";
  struct Case {
    const char* what;
    std::string before;
    std::uintmax_t zeros;
    std::string after;
    const char* in_ini;
  } cases[] = {
      {"a sparse file of 100 GiB", "", kHundredGiB, "", "Title = one\r\n"},
      {"NUL bytes past the limit after a message", opening, kMaxFieldLength + 1,
       "\r\n02 second\r\n[end]\r\n", "Author = jane\r\n\r\nMessage1 = first\r\n\r\n"},
      {"NUL bytes within the limit are dropped", opening + "02 sec", kMaxFieldLength - 9,
       "ond\r\n[end]\r\n", "Message1 = first\r\nMessage2 = second\r\n\r\n"},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    folder.Write("EP.DEF", kMap + "[end]\r\n");
    folder.Write("E1M1.MAP", "map");
    WriteSparse(folder, "E1M1.QUO", c.before, c.zeros, c.after);
    const testing::RunOutcome outcome = RunWithDeadline(folder);
    EXPECT_EQ(outcome.status, 0) << c.what << testing::ErrorMessage(outcome);
    EXPECT_NE(outcome.console.find("     Quotes: 1 \n"), std::string::npos) << c.what;
    EXPECT_NE(folder.Read("ABC!.INI").find(c.in_ini), std::string::npos) << c.what << "\n"
                                                                         << folder.Read("ABC!.INI");
  }
}

// The page map of a process reads as an endless stream of mostly zeros.
TEST(BoundedInputTest, AQuoteFileLinkedToThePageMapEnds) {
  const fs::path page_map = "/proc/self/pagemap";
  if (!std::ifstream(page_map, std::ios::binary).get()) {
    GTEST_SKIP() << page_map << " cannot be read here";
  }
  testing::TempFolder folder;
  folder.Write("EP.DEF", kMap + "[end]\r\n");
  folder.Write("E1M1.MAP", "map");
  std::error_code error;
  fs::create_symlink(page_map, folder.Path() / "E1M1.QUO", error);
  if (error) GTEST_SKIP() << "no symbolic link here: " << error.message();
  const testing::RunOutcome outcome = RunWithDeadline(folder);
  EXPECT_EQ(outcome.status, 0) << testing::ErrorMessage(outcome);
  EXPECT_NE(outcome.console.find("     Quotes: 1 \n"), std::string::npos) << outcome.console;
}

}  // namespace
}  // namespace moldux
