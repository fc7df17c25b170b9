// Whole runs on the disk with something in the way: a folder where a file
// should be written, a limit on the size of files, broken definition and
// quote files. Each case checks the message, the exit status, that every file
// written before the failure is complete, and that no file is left open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/disk_episode.h"
#include "support/limited_run.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;
using testing::CleanFiles;
using testing::kGeneratedNames;
using testing::RunIn;
using testing::RunOutcome;
using testing::TempFolder;
using testing::WriteEpisode;

const std::string kError = " <<< ERROR >>> ";

// A folder in the place of each generated file in turn.
TEST(GeneratedFileFaultTest, FolderUnderAGeneratedNameIsNamedAndEarlierFilesStayComplete) {
  const auto clean = CleanFiles();
  for (std::size_t k = 0; k < kGeneratedNames.size(); ++k) {
    const std::string& blocked = kGeneratedNames[k];
    SCOPED_TRACE(blocked);
    TempFolder folder;
    WriteEpisode(folder);
    fs::create_directory(folder.Path() / blocked);
    const RunOutcome outcome = RunIn(folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(testing::ErrorMessage(outcome), " Cannot create " + blocked + ".");
    for (std::size_t i = 0; i < kGeneratedNames.size(); ++i) {
      const std::string& name = kGeneratedNames[i];
      if (i == k) continue;
      if (i > k) {
        EXPECT_FALSE(folder.Has(name)) << name << " should not be written";
      } else if (name == "ABC#.TXT" && blocked == "ABC!.INI") {
        // The INI could not be created, so no quote block reached the file.
        EXPECT_TRUE(clean.at(name).starts_with(folder.Read(name))) << name;
        EXPECT_EQ(folder.Read(name).find("MAP 1"), std::string::npos);
      } else {
        EXPECT_EQ(folder.Read(name), clean.at(name)) << name << " is not complete";
      }
    }
  }
}

#ifndef _WIN32
// Under a file-size limit each write beyond it fails, as on a full disk. For
// limits on both sides of each file's length: the first file too long for
// the limit is named in the one error line; files written before it are
// new and whole, every other file keeps its earlier content, and no
// temporary file is left behind.
TEST(GeneratedFileFaultTest, FailedWriteKeepsTheEarlierFile) {
  const auto clean = CleanFiles();
  // The order in which the files reach the disk: the reference file is put
  // in place when the run ends.
  const std::vector<std::string> write_order = {"ABC#.BAT", "ABC$.BAT", "ABC!.RSF", "ABC!.INI",
                                                "ABC!.BAT", "ABCZ.BAT", "ABC#.TXT"};
  std::vector<std::uint64_t> limits = {0};
  for (const std::string& name : write_order) {
    limits.push_back(clean.at(name).size() - 1);
    limits.push_back(clean.at(name).size());
  }
  for (std::uint64_t limit : limits) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    TempFolder folder;
    WriteEpisode(folder);
    for (const std::string& name : write_order) folder.Write(name, "earlier " + name);
    const auto before = folder.Files();
    const RunOutcome outcome = testing::RunUnderFileSizeLimit(folder.PathText(), limit);

    std::size_t failing = 0;
    while (failing < write_order.size() && clean.at(write_order[failing]).size() <= limit) {
      ++failing;
    }
    const bool reference_reached = failing >= 3;  // the sound script was written
    if (failing == write_order.size()) {
      EXPECT_EQ(outcome.status, 0) << outcome.console;
      auto renewed = before;  // the inputs, and every generated file new
      for (const auto& [name, bytes] : clean) renewed[name] = bytes;
      EXPECT_EQ(folder.Files(), renewed);
      continue;
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(testing::ErrorMessage(outcome),
              " Cannot write " + write_order[failing] + " in full.");
    std::size_t error_lines = 0;
    for (std::size_t at = 0; (at = outcome.console.find(kError, at)) != std::string::npos; ++at) {
      ++error_lines;
    }
    EXPECT_EQ(error_lines, 1u) << outcome.console;
    const auto after = folder.Files();
    EXPECT_EQ(after.size(), before.size()) << "a temporary file was left";
    for (std::size_t i = 0; i < write_order.size(); ++i) {
      const std::string& name = write_order[i];
      const bool reference_kept =
          name == "ABC#.TXT" && reference_reached && clean.at(name).size() <= limit;
      const bool written = i < failing || reference_kept;
      EXPECT_EQ(folder.Read(name), written ? clean.at(name) : before.at(name)) << name;
    }
  }
}
#endif

TEST(DefinitionFileFaultTest, EachProblemEndsTheRunWithoutWritingAnything) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    std::string message;
  } cases[] = {
      {"missing", [](const TempFolder&) {}, " File not found."},
      {"a folder", [](const TempFolder& f) { fs::create_directory(f.Path() / "EP.DEF"); },
       " File not found."},
      {"no end mark", [](const TempFolder& f) { f.Write("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n"); },
       " Definition file ends without its [END] mark."},
      {"a field over 64 MiB",
       [](const TempFolder& f) {
         f.Write("EP.DEF", ";" + std::string(65u << 20, 'x') + "\r\n[end]");
       },
       " Cannot read definition file (a field is longer than 64 MiB)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("E1M1.MAP", "x");
    c.prepare(folder);
    const auto before = folder.Files();
    const RunOutcome outcome = RunIn(folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.console.ends_with(kError + c.message + "\n\n")) << outcome.console;
    EXPECT_EQ(folder.Files(), before);
  }
}

TEST(DefinitionFileFaultTest, ReadFailureIsReported) {
  testing::MemoryFileSystem files;
  files.Add("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[end]\r\n");
  files.FailReadsOf("EP.DEF", 5);
  const RunOutcome outcome = testing::RunOnce(files);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.console.ends_with(kError + " Cannot read definition file (I/O error).\n\n"));
  EXPECT_EQ(files.Names(), std::vector<std::string>{"EP.DEF"});
}

TEST(QuoteFileFaultTest, BrokenQuoteFilesNeverStopTheRun) {
  TempFolder folder;
  folder.Write("EP.DEF", "[map]\r\ne1m1 \"one\"\r\ne1m2 \"two\"\r\ne1m3 \"three\"\r\n[end]\r\n");
  for (const char* name : {"E1M1.MAP", "E1M2.MAP", "E1M3.MAP"}) folder.Write(name, "x");
  fs::create_directory(folder.Path() / "E1M1.QUO");                              // not a file
  folder.Write("E1M2.QUO", "[quo]\r\n01 kept\r\n1e400 too big\r\n02 lost\r\n");  // bad number
  folder.Write("E1M3.QUO", "[quo]\r\n01 third");                                 // no end mark
  const RunOutcome outcome = RunIn(folder);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.console.find("     Quotes: 2 \n"), std::string::npos);
  const std::string ini = folder.Read("ABC!.INI");
  EXPECT_NE(ini.find("[E1M1]\r\nTitle = one\r\nEndingA =  2 \r\nEndingB =  2 \r\n\r\n"),
            std::string::npos);
  EXPECT_NE(ini.find("EndingB =  3 \r\nMessage1 = kept\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(ini.ends_with("[E1M3]\r\nTitle = three\r\nMessage1 = third\r\n\r\n"));
  EXPECT_TRUE(folder.Has("ABC#.TXT"));
}

}  // namespace
}  // namespace moldux
