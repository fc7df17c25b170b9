// Whole runs under conditions nobody sets up on purpose: standard streams
// closed at the start, signals beyond Ctrl+C and kill, a definition path
// that exists in two spellings, a generated name the system will not let a
// new file replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#endif

#include "support/disk_episode.h"
#include "support/limited_run.h"
#include "support/memory_file_system.h"
#include "support/run_once.h"
#include "support/temp_folder.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;
using testing::kGeneratedNames;
using testing::RunIn;
using testing::TempFolder;
using testing::WriteEpisode;

std::string EpisodeTitle(const std::string& definition_title) {
  return "[epi]\r\n" + definition_title + "\r\n[map]\r\ne1m1 \"one\"\r\n[end]\r\n";
}

// The typed path is opened as it stands when it exists; only otherwise is it
// looked up without regard to letter case, an exact component winning.
TEST(HostileConditionsTest, DefinitionPathAsTypedWinsOverOtherSpellings) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> definitions;  // path, title
    std::string typed;
    std::string title;  // of the definition read
  };
  const Case cases[] = {
      {{{"ep/ep.def", "lower folder"}, {"EP/ep.def", "upper folder"}}, "ep/ep.def", "lower folder"},
      {{{"ep/ep.def", "lower folder"}, {"EP/ep.def", "upper folder"}}, "EP/ep.def", "upper folder"},
      {{{"ep.def", "lower"}, {"EP.DEF", "upper"}}, "ep.def", "lower"},
      {{{"ep.def", "lower"}, {"EP.DEF", "upper"}}, "Ep.def", "upper"},  // 'E' sorts first
      {{{"Ep/ep.def", "only"}}, "eP/EP.DEF", "only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempFolder folder;
    for (const auto& [path, title] : c.definitions) {
      fs::create_directories((folder.Path() / path).parent_path());
      folder.Write(path, EpisodeTitle(title));
    }
    if (c.definitions.size() > 1 &&
        folder.Read(c.definitions[0].first) != EpisodeTitle(c.definitions[0].second)) {
      GTEST_SKIP() << "this file system ignores letter case";
    }
    folder.Write("E1M1.MAP", "x");
    ASSERT_EQ(RunIn(folder, c.typed).status, 0);
    EXPECT_NE(folder.Read("ABC!.INI").find("Title = " + c.title + "\r\n"), std::string::npos)
        << folder.Read("ABC!.INI");
  }
}

// A summary is drawn only when every file it lists is in place: a zip script
// or reference file that cannot be written shows its error line alone. The
// reference file is finished with what it holds when the zip script fails.
TEST(HostileConditionsTest, SummaryComesOnlyWhenEveryFileItListsIsInPlace) {
  struct Case {
    const char* what;
    void (*prepare)(testing::MemoryFileSystem&);
    const char* message;
  };
  const Case cases[] = {
      {"a folder named as the zip script",
       [](testing::MemoryFileSystem& files) { files.AddFolder("ABCZ.BAT"); },
       " Cannot create ABCZ.BAT."},
      {"a reference file that cannot be written",
       [](testing::MemoryFileSystem& files) { files.FailWritesTo("ABC#.TXT"); },
       " Cannot write ABC#.TXT in full."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::MemoryFileSystem files;
    files.Add("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[snd]\r\n12000 boom\r\n[end]\r\n");
    files.Add("E1M1.MAP", "x");
    files.Add("BOOM.RAW", std::string(3000, '\x80'));
    c.prepare(files);
    const testing::RunOutcome outcome = testing::RunOnce(files);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(testing::ErrorMessage(outcome), c.message);
    EXPECT_EQ(outcome.console.find("Files Created"), std::string::npos) << outcome.console;
    EXPECT_EQ(outcome.console.find("<--"), std::string::npos) << outcome.console;
    EXPECT_NE(files.Has("ABC#.TXT"), std::string(c.message).find("ABC#.TXT") != std::string::npos);
  }
}

#ifndef _WIN32

// The names in `folder` that begin with a dot: temporary files of a run.
std::set<std::string> TemporaryNames(const TempFolder& folder) {
  std::set<std::string> names;
  for (const std::string& name : folder.Names()) {
    if (name.front() == '.') names.insert(name);
  }
  return names;
}

// A folder that may be searched but not listed: the file as typed is there.
// Root lists every folder, so as root the run gives root up in a child
// process, in a folder given to the user "nobody".
TEST(HostileConditionsTest, DefinitionInAFolderThatCannotBeListedIsOpenedAsTyped) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "locked");
  folder.Write("locked/ep.def", EpisodeTitle("locked"));
  folder.Write("E1M1.MAP", "x");
  fs::permissions(folder.Path() / "locked", fs::perms::owner_write | fs::perms::owner_exec |
                                                fs::perms::group_exec | fs::perms::others_exec);
  int status = -1;
  if (geteuid() == 0) {
    constexpr unsigned kNobody = 65534;
    for (const fs::path& path : {folder.Path(), folder.Path() / "locked",
                                 folder.Path() / "locked/ep.def", folder.Path() / "E1M1.MAP"}) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    testing::ChildLimits limits;
    limits.user_id = kNobody;
    status = testing::RunInChild(folder.Path().string(), limits, {"abc"}, {"locked/ep.def"}).status;
  } else {
    status = RunIn(folder, "locked/ep.def").status;
  }
  fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(folder.Has("ABC!.INI"));
}

#ifdef __linux__
// Sets or clears the immutable flag of a file; false when the file system or
// the process cannot.
bool SetImmutable(const fs::path& path, bool immutable) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(descriptor);
  return done;
}

// A rename the system refuses names the refusal, not a full disk; the
// earlier file stays and no temporary file is left.
TEST(HostileConditionsTest, RefusedReplacementNamesTheReason) {
  TempFolder folder;
  WriteEpisode(folder);
  folder.Write("ABC!.INI", "earlier");
  const fs::path ini = folder.Path() / "ABC!.INI";
  if (!SetImmutable(ini, true)) GTEST_SKIP() << "no immutable files here";
  struct Unlock {
    fs::path path;
    ~Unlock() { SetImmutable(path, false); }
  } unlock{ini};
  const testing::RunOutcome outcome = RunIn(folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(testing::ErrorMessage(outcome), " Cannot replace ABC!.INI (Operation not permitted).");
  EXPECT_EQ(folder.Read("ABC!.INI"), "earlier");
  EXPECT_EQ(TemporaryNames(folder), std::set<std::string>());
}
#endif  // __linux__

// Runs the built program in `folder` with `arguments`. Standard input is
// `input` through a pipe, standard output and error go to files of
// `streams`; `in_child` runs in the new process just before the program
// starts. Returns the wait status.
int RunProgram(const TempFolder& folder, const std::vector<std::string>& arguments,
               const std::string& input, const TempFolder& streams,
               const std::function<void()>& in_child = {}) {
  pid_t child = -1;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  child = fork();
  if (child == 0) {
    dup2(pipe_ends[0], 0);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    dup2(open((streams.Path() / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open((streams.Path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    for (int descriptor = 3; descriptor < 64; ++descriptor) close(descriptor);
    if (chdir(folder.PathText().c_str()) != 0) _exit(3);
    setenv("SOURCE_DATE_EPOCH", "1324476309", 1);
    if (in_child) in_child();
    std::vector<char*> argv{const_cast<char*>(MOLDUX_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(MOLDUX_BINARY, argv.data());
    _exit(4);
  }
  close(pipe_ends[0]);
  if (!input.empty() && write(pipe_ends[1], input.data(), input.size()) < 0) {
    // the child has ended already; its status tells
  }
  close(pipe_ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A standard stream closed at the start never becomes a generated file: the
// files are those of an ordinary run, a closed standard input is a read
// failure, and output to a closed stream is dropped.
TEST(HostileConditionsTest, ClosedStandardStreamsNeverBecomeGeneratedFiles) {
  // Without quote files the reference file is shorter than the summary, so
  // a summary written into it would show.
  const auto write_episode = [](const TempFolder& folder) {
    WriteEpisode(folder);
    fs::remove(folder.Path() / "E1M1.QUO");
    fs::remove(folder.Path() / "E1M2.QUO");
  };
  TempFolder model;
  write_episode(model);
  TempFolder streams;
  ASSERT_EQ(ExitCode(RunProgram(model, {"ep.def"}, "abc\n", streams)), 0);
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<int> closed;
    int exit_code;
    bool writes;        // the generated files of an ordinary run
    const char* shown;  // part of standard output, when it is open
  };
  const Case cases[] = {
      {"input and output closed", {"-n", "abc", "ep.def"}, {0, 1}, 0, true, ""},
      {"every stream closed", {"-n", "abc", "ep.def"}, {0, 1, 2}, 0, true, ""},
      {"input closed at the prompt",
       {"ep.def"},
       {0},
       1,
       false,
       " <<< ERROR >>>  Cannot read standard input (Bad file descriptor)."},
      {"output closed, usage error", {"--bogus", "ep.def"}, {1, 2}, 2, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_episode(folder);
    const std::set<std::string> inputs = folder.Names();
    const int status = RunProgram(folder, c.arguments, "", streams, [&c] {
      for (int descriptor : c.closed) close(descriptor);
    });
    EXPECT_EQ(ExitCode(status), c.exit_code);
    std::set<std::string> expected = inputs;
    if (c.writes) {
      expected.insert(kGeneratedNames.begin(), kGeneratedNames.end());
      for (const std::string& name : kGeneratedNames) {
        EXPECT_EQ(folder.Read(name), model.Read(name)) << name;
      }
    }
    EXPECT_EQ(folder.Names(), expected);
    if (*c.shown != '\0') {
      EXPECT_NE(streams.Read("out").find(c.shown), std::string::npos);
    }
  }
}

// The help, the version and the report of a check that cannot be written
// to standard output are a failure, told on standard error; a reader that
// has gone is none, and the status is what it would have been.
TEST(HostileConditionsTest, ReportThatIsLostIsAFailureAndAGoneReaderIsNot) {
  TempFolder folder;
  WriteEpisode(folder);
  TempFolder streams;
  const std::function<void()> full_disk = [] { dup2(open("/dev/full", O_WRONLY), 1); };
  const std::function<void()> gone_reader = [] {
    int ends[2];
    if (pipe(ends) != 0) _exit(5);
    dup2(ends[1], 1);
    close(ends[0]);
    close(ends[1]);
  };
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--check", "ep.def"}, {"--help"}, {"--version"}}) {
    SCOPED_TRACE(arguments.front());
    EXPECT_EQ(ExitCode(RunProgram(folder, arguments, "", streams, full_disk)), 1);
    EXPECT_EQ(streams.Read("err"),
              "moldux: cannot write to standard output (No space left on device)\n");
    EXPECT_EQ(ExitCode(RunProgram(folder, arguments, "", streams, gone_reader)), 0);
    EXPECT_EQ(streams.Read("err"), "");
  }
  // A check that finds an error keeps its status when the reader has gone.
  folder.Write("EP.DEF", "[map]\r\nmissing \"one\"\r\n[end]\r\n");
  EXPECT_EQ(ExitCode(RunProgram(folder, {"--check", "ep.def"}, "", streams, gone_reader)), 1);
  EXPECT_EQ(streams.Read("err"), "");
  // A run's screens on a full disk are dropped, and the run writes its files.
  EXPECT_EQ(ExitCode(RunProgram(folder, {"-n", "abc", "ep.def"}, "", streams, full_disk)), 1);
  folder.Write("EP.DEF", "[map]\r\ne1m1 \"one\"\r\n[end]\r\n");
  EXPECT_EQ(ExitCode(RunProgram(folder, {"-n", "abc", "ep.def"}, "", streams, full_disk)), 0);
  EXPECT_TRUE(folder.Has("ABC!.INI"));
  EXPECT_EQ(streams.Read("err"), "");
}

// Each signal that ends the process by default, other than a fault, removes
// the run's temporary files on its way. The signal comes while the INI of a
// long quote file is being written, so temporary files are there.
TEST(HostileConditionsTest, EveryEndingSignalRemovesTheTemporaryFiles) {
  const std::string quotes = testing::LongQuoteFile(400000);
  TempFolder streams;
  for (int signal_number :
       {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempFolder folder;
    WriteEpisode(folder);
    folder.Write("E1M2.QUO", quotes);
    const std::set<std::string> inputs = folder.Names();
    const pid_t child = fork();
    if (child == 0) {
      // As a shell starts a program: no signal ignored or blocked.
      signal(signal_number, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      dup2(open("/dev/null", O_RDWR), 0);
      dup2(open("/dev/null", O_RDWR), 1);
      if (chdir(folder.PathText().c_str()) != 0) _exit(3);
      execl(MOLDUX_BINARY, MOLDUX_BINARY, "-n", "abc", "ep.def", static_cast<char*>(nullptr));
      _exit(4);
    }
    // Waits for the temporary file of the INI, which takes the long quotes.
    bool seen = false;
    for (int wait = 0; wait < 20000 && !seen; ++wait) {
      for (const std::string& name : TemporaryNames(folder)) {
        if (name.rfind(".ABC!.INI.", 0) == 0) seen = true;
      }
      if (!seen) usleep(500);
    }
    kill(child, signal_number);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(seen) << "the run ended before its INI was begun";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << ExitCode(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(TemporaryNames(folder), std::set<std::string>());
    for (const std::string& name : folder.Names()) {
      if (!inputs.count(name)) {
        EXPECT_TRUE(std::find(kGeneratedNames.begin(), kGeneratedNames.end(), name) !=
                    kGeneratedNames.end())
            << name;
      }
    }
  }
}

#endif  // !_WIN32

}  // namespace
}  // namespace moldux
