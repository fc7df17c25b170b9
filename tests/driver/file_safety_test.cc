// What a run does to the files of the folder beyond writing the right bytes:
// whatever holds a generated name (a link, a hard link, a FIFO) is replaced
// and never written through; an earlier file stays whole when a run fails,
// is stopped or meets another run; the reference file is deleted without
// being written; memory stays bounded by a huge quote file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "output/file_text_output.h"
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

TEST(FileSafetyTest, HardLinkedNameGetsANewFileAndTheOtherNameKeepsItsContent) {
  const auto clean = CleanFiles();
  TempFolder folder;
  WriteEpisode(folder);
  for (const std::string& name : kGeneratedNames) {
    folder.Write("keep-" + name, "earlier");
    std::error_code error;
    fs::create_hard_link(folder.Path() / ("keep-" + name), folder.Path() / name, error);
    if (error) GTEST_SKIP() << "no hard links here: " << error.message();
  }
  EXPECT_EQ(RunIn(folder).status, 0);
  for (const std::string& name : kGeneratedNames) {
    EXPECT_EQ(folder.Read(name), clean.at(name)) << name;
    EXPECT_EQ(folder.Read("keep-" + name), "earlier") << name;
  }
}

TEST(FileSafetyTest, TypoInTheDefinitionNameKeepsTheEarlierReferenceFile) {
  TempFolder folder;
  WriteEpisode(folder);
  ASSERT_EQ(RunIn(folder).status, 0);
  folder.Write("ABC#.TXT", folder.Read("ABC#.TXT") + "notes of the author\r\n");
  const auto before = folder.Files();
  const RunOutcome outcome = RunIn(folder, "ep.dfe");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(testing::ErrorMessage(outcome), " File not found.");
  EXPECT_EQ(folder.Files(), before);
}

// One map, no sound, no quote file: the reference file is deleted at the
// end without ever being written, so a write that would fail never happens.
TEST(FileSafetyTest, ReferenceFileToBeDeletedIsNeverWritten) {
  testing::MemoryFileSystem files;
  files.Add("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[end]\r\n");
  files.Add("E1M1.MAP", "x");
  files.Add("ABC#.TXT", "from an earlier run");
  files.FailWritesTo("ABC#.TXT");
  const RunOutcome outcome = testing::RunOnce(files);
  EXPECT_EQ(outcome.status, 0) << outcome.console;
  EXPECT_EQ(testing::ErrorMessage(outcome), "");
  EXPECT_FALSE(files.Has("ABC#.TXT"));
  EXPECT_TRUE(files.Has("ABC!.INI"));
}

// A quote file long enough for the INI and the reference file to be written
// in chunks while it is read: a failed chunk ends the run, naming the file,
// instead of passing for the end of the quote file.
TEST(FileSafetyTest, FailedChunkDuringAQuoteFileEndsTheRun) {
  std::string quotes = "[quo]\r\n";
  while (quotes.size() < 3 * FileTextOutput::kChunkSize) {
    quotes += "01 a message long enough to fill the chunks of both files soon\r\n";
  }
  for (const char* failing : {"ABC!.INI", "ABC#.TXT"}) {
    SCOPED_TRACE(failing);
    testing::MemoryFileSystem files;
    files.Add("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[end]\r\n");
    files.Add("E1M1.MAP", "x");
    files.Add("E1M1.QUO", quotes);
    files.Add(failing, "earlier");
    files.FailWritesTo(failing);
    const RunOutcome outcome = testing::RunOnce(files);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(testing::ErrorMessage(outcome),
              " Cannot write " + std::string(failing) + " in full.");
    EXPECT_EQ(files.Read(failing), "earlier");
  }
}

// A file system that runs out of memory when a given file is created.
class OutOfMemoryFileSystem : public testing::MemoryFileSystem {
 public:
  explicit OutOfMemoryFileSystem(std::string failing) : failing_(std::move(failing)) {}
  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override {
    if (name == failing_) throw std::bad_alloc();
    return MemoryFileSystem::CreateForWriting(name);
  }

 private:
  std::string failing_;
};

TEST(FileSafetyTest, AllocationFailureIsAnErrorLineAndKeepsEarlierFiles) {
  OutOfMemoryFileSystem files("ABC!.INI");
  files.Add("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[snd]\r\n12000 boom\r\n[end]\r\n");
  files.Add("E1M1.MAP", "x");
  files.Add("BOOM.RAW", "xx");
  files.Add("ABC!.INI", "earlier");
  const RunOutcome outcome = testing::RunOnce(files);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(testing::ErrorMessage(outcome), " Out of memory.");
  EXPECT_EQ(files.Read("ABC!.INI"), "earlier");
  EXPECT_TRUE(files.Has("ABC#.TXT"));  // finished and kept: the failure was elsewhere
}

#ifndef _WIN32

// A link under each generated name, in capitals or not, to a file outside
// the folder or to none: the target is left alone (or not created) and the
// name holds the new file.
TEST(FileSafetyTest, LinkUnderAGeneratedNameIsReplacedNotFollowed) {
  const auto clean = CleanFiles();
  for (bool lower_case : {false, true}) {
    SCOPED_TRACE(lower_case ? "lower-case links" : "links");
    TempFolder outside;
    TempFolder folder;
    WriteEpisode(folder);
    std::map<std::string, std::string> link_names;
    for (const std::string& name : kGeneratedNames) {
      std::string link = name;
      if (lower_case) {
        for (char& c : link) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      link_names[name] = link;
      outside.Write("victim-" + name, "outside");
      fs::create_symlink(outside.Path() / ("victim-" + name), folder.Path() / link);
    }
    fs::remove(folder.Path() / link_names["ABC!.INI"]);
    fs::create_symlink(outside.Path() / "missing", folder.Path() / link_names["ABC!.INI"]);

    EXPECT_EQ(RunIn(folder).status, 0);
    for (const std::string& name : kGeneratedNames) {
      const fs::path path = folder.Path() / link_names[name];
      EXPECT_FALSE(fs::is_symlink(path)) << name;
      EXPECT_EQ(folder.Read(link_names[name]), clean.at(name)) << name;
      EXPECT_EQ(outside.Read("victim-" + name), "outside") << name;
    }
    EXPECT_FALSE(outside.Has("missing"));
    EXPECT_EQ(outside.Names().size(), kGeneratedNames.size());
  }
}

// With neither quotes nor sounds the reference file is deleted: a link in
// its place goes, and what it points to stays as it was.
TEST(FileSafetyTest, LinkUnderAReferenceFileToBeDeletedIsRemovedAlone) {
  TempFolder outside;
  TempFolder folder;
  folder.Write("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[end]\r\n");
  folder.Write("E1M1.MAP", "x");
  outside.Write("victim", "outside");
  fs::create_symlink(outside.Path() / "victim", folder.Path() / "ABC#.TXT");
  EXPECT_EQ(RunIn(folder).status, 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "ABC#.TXT")));
  EXPECT_EQ(outside.Read("victim"), "outside");
}

TEST(FileSafetyTest, FifoUnderAGeneratedNameIsReplacedWithoutWaiting) {
  const auto clean = CleanFiles();
  TempFolder folder;
  WriteEpisode(folder);
  for (const char* name : {"ABC!.INI", "abc#.bat", "ABC#.TXT"}) {
    ASSERT_EQ(mkfifo((folder.Path() / name).c_str(), 0666), 0);
  }
  testing::ChildLimits limits;
  limits.timeout_seconds = 20;
  const RunOutcome outcome = testing::RunInChild(folder.PathText(), limits);
  ASSERT_EQ(outcome.status, 0) << outcome.console;
  EXPECT_EQ(folder.Read("ABC!.INI"), clean.at("ABC!.INI"));
  EXPECT_EQ(folder.Read("abc#.bat"), clean.at("ABC#.BAT"));
  EXPECT_EQ(folder.Read("ABC#.TXT"), clean.at("ABC#.TXT"));
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "abc#.bat"));
}

TEST(FileSafetyTest, NewFileKeepsThePermissionsOfTheOneItReplaces) {
  TempFolder folder;
  WriteEpisode(folder);
  folder.Write("ABC#.BAT", "earlier");
  fs::permissions(folder.Path() / "ABC#.BAT", fs::perms::owner_all | fs::perms::group_read);
  EXPECT_EQ(RunIn(folder).status, 0);
  EXPECT_EQ(fs::status(folder.Path() / "ABC#.BAT").permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read);
}

// Starts the built program in `folder` with the project name on standard
// input and its output thrown away; returns its process id. `in_child` runs
// in the new process just before the program starts.
pid_t StartProgram(const TempFolder& folder, const std::string& definition,
                   const std::function<void()>& in_child = {}) {
  int input[2];
  if (pipe(input) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(folder.PathText().c_str()) != 0) _exit(3);
    setenv("SOURCE_DATE_EPOCH", "1324476309", 1);  // the same banners in every run
    if (in_child) in_child();
    execl(MOLDUX_BINARY, MOLDUX_BINARY, definition.c_str(), static_cast<char*>(nullptr));
    _exit(4);
  }
  close(input[0]);
  const char answer[] = "abc\n";
  if (write(input[1], answer, sizeof answer - 1) < 0) {
    // the child has ended already; its status tells
  }
  close(input[1]);
  return child;
}

int WaitFor(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The generated files of an undisturbed run of the program in `folder`.
std::map<std::string, std::string> ProgramFiles(const TempFolder& folder,
                                                const std::string& definition) {
  const int status = WaitFor(StartProgram(folder, definition));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::map<std::string, std::string> files;
  for (const std::string& name : kGeneratedNames) files[name] = folder.Read(name);
  return files;
}

// Two definitions giving different files run at the same moment in one
// folder with the same project name, many times: every file is whole, from
// one run or the other, and no temporary file stays.
TEST(FileSafetyTest, ConcurrentRunsNeverMixAFile) {
  TempFolder model_one;
  WriteEpisode(model_one, "ONE.DEF", "the first episode");
  const auto first = ProgramFiles(model_one, "one.def");
  TempFolder model_two;
  WriteEpisode(model_two, "TWO.DEF", "the second, longer, episode title");
  const auto second = ProgramFiles(model_two, "two.def");
  TempFolder folder;
  WriteEpisode(folder, "ONE.DEF", "the first episode");
  WriteEpisode(folder, "TWO.DEF", "the second, longer, episode title");
  const auto inputs = folder.Names();
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t one = StartProgram(folder, "one.def");
    const pid_t two = StartProgram(folder, "two.def");
    const int one_status = WaitFor(one);
    const int two_status = WaitFor(two);
    ASSERT_TRUE(WIFEXITED(one_status) && WEXITSTATUS(one_status) == 0);
    ASSERT_TRUE(WIFEXITED(two_status) && WEXITSTATUS(two_status) == 0);
    for (const std::string& name : kGeneratedNames) {
      const std::string bytes = folder.Read(name);
      ASSERT_TRUE(bytes == first.at(name) || bytes == second.at(name)) << name << " is mixed";
    }
    std::set<std::string> expected = inputs;
    expected.insert(kGeneratedNames.begin(), kGeneratedNames.end());
    ASSERT_EQ(folder.Names(), expected);
  }
}

// A run stopped during its writes (SIGTERM, then SIGKILL, at a spread of
// moments): every generated file is the earlier one or the new one, never
// empty or cut; a run ended by SIGTERM leaves no temporary file.
TEST(FileSafetyTest, StoppedRunLeavesEachFileOldOrNew) {
  const std::string quotes = testing::LongQuoteFile(60000);
  TempFolder model;
  WriteEpisode(model);
  model.Write("E1M2.QUO", quotes);
  const auto fresh = ProgramFiles(model, "ep.def");

  for (int signal_number : {SIGTERM, SIGKILL}) {
    for (int delay_ms = 0; delay_ms <= 120; delay_ms += 8) {
      SCOPED_TRACE((signal_number == SIGTERM ? "SIGTERM after " : "SIGKILL after ") +
                   std::to_string(delay_ms) + " ms");
      TempFolder folder;
      WriteEpisode(folder);
      folder.Write("E1M2.QUO", quotes);
      for (const std::string& name : kGeneratedNames) folder.Write(name, "earlier " + name);
      const auto inputs = folder.Names();
      const pid_t child = StartProgram(folder, "ep.def");
      usleep(static_cast<useconds_t>(delay_ms) * 1000);
      kill(child, signal_number);
      WaitFor(child);
      for (const std::string& name : kGeneratedNames) {
        const std::string bytes = folder.Read(name);
        EXPECT_TRUE(bytes == "earlier " + name || bytes == fresh.at(name)) << name << " is cut";
      }
      if (signal_number == SIGTERM) {
        EXPECT_EQ(folder.Names(), inputs);
      }
    }
  }
}

// A file-size limit with its signal at the default action, as a shell's
// `ulimit -f` leaves it: the program is not killed in the middle of a file;
// the write fails, the run shows its error line and ends with status 1, no
// temporary file stays, and every file is the earlier one or the new one.
TEST(FileSafetyTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  TempFolder model;
  WriteEpisode(model);
  const auto fresh = ProgramFiles(model, "ep.def");
  std::size_t largest = 0;
  for (const auto& [name, bytes] : fresh) largest = std::max(largest, bytes.size());
  for (rlim_t limit : {rlim_t{1}, rlim_t{300}, rlim_t{600}, rlim_t{largest - 1}, rlim_t{largest}}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    TempFolder folder;
    WriteEpisode(folder);
    for (const std::string& name : kGeneratedNames) folder.Write(name, "earlier " + name);
    const auto inputs = folder.Names();
    const int status = WaitFor(StartProgram(folder, "ep.def", [limit] {
      signal(SIGXFSZ, SIG_DFL);
      const rlimit file_size{limit, limit};
      setrlimit(RLIMIT_FSIZE, &file_size);
    }));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), limit < largest ? 1 : 0);
    EXPECT_EQ(folder.Names(), inputs);
    for (const std::string& name : kGeneratedNames) {
      const std::string bytes = folder.Read(name);
      EXPECT_TRUE(bytes == "earlier " + name || bytes == fresh.at(name)) << name << " is cut";
    }
  }
}

// Standard output a pipe nobody reads any more (`moldux ... | head -1` after
// head has gone): the run still writes every file and ends normally.
TEST(FileSafetyTest, ClosedOutputPipeDoesNotStopTheRun) {
  TempFolder model;
  WriteEpisode(model);
  const auto fresh = ProgramFiles(model, "ep.def");
  TempFolder folder;
  WriteEpisode(folder);
  const int status = WaitFor(StartProgram(folder, "ep.def", [] {
    signal(SIGPIPE, SIG_DFL);
    int output[2];
    if (pipe(output) != 0) _exit(5);
    dup2(output[1], 1);
    close(output[0]);
    close(output[1]);
  }));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const std::string& name : kGeneratedNames)
    EXPECT_EQ(folder.Read(name), fresh.at(name)) << name;
}

// A quote file of 200 MB (two million messages) in a 256 MiB address space:
// the run succeeds. Only an optimised build without sanitizers can start in
// so little space; the benchmark measures the others' peak memory.
TEST(FileSafetyTest, HugeQuoteFileRunsInBoundedMemory) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in release builds only: sanitizers need far more address space";
#else
  TempFolder folder;
  folder.Write("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[end]\r\n");
  folder.Write("E1M1.MAP", "x");
  {
    std::string block;
    for (int i = 0; i < 1000; ++i) {
      block += std::to_string(10 + i % 90) + " a message of about a hundred bytes, the same " +
               "words again and again until the line is long enough\r\n";
    }
    std::ofstream out(folder.Path() / "E1M1.QUO", std::ios::binary);
    out << "[aut]\r\nthe author\r\n[quo]\r\n";
    for (int i = 0; i < 2000; ++i) out << block;
    out << "[end]\r\n";
  }
  ASSERT_GE(fs::file_size(folder.Path() / "E1M1.QUO"), 200'000'000u);
  testing::ChildLimits limits;
  limits.address_space = std::uint64_t{256} << 20;
  limits.timeout_seconds = 240;
  const RunOutcome outcome = testing::RunInChild(folder.PathText(), limits);
  EXPECT_EQ(outcome.status, 0) << outcome.console;
  EXPECT_EQ(testing::ErrorMessage(outcome), "");
  EXPECT_GT(fs::file_size(folder.Path() / "ABC!.INI"), 200'000'000u);
#endif
}

#else

TEST(FileSafetyTest, ChildProcessCasesRunOnPosixSystems) {
  GTEST_SKIP() << "links, FIFOs, stopped and concurrent runs and limits need fork, signals and "
                  "setrlimit; tests/windows/write_faults.py runs the Windows build under a "
                  "file-size limit and with links and a FIFO";
}

#endif  // !_WIN32

}  // namespace
}  // namespace moldux
