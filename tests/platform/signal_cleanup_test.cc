// The signal cleanup: registered files removed and the console reset written
// when a signal ends the process, which still ends as killed by the signal.
// On POSIX systems each case runs in a child process (a death test), so the
// handler and its slots never touch the test process; the Windows console
// control handler is called directly, with standard output on a file.
#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/console_settings.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace moldux {
namespace {

TEST(SignalCleanupTest, SlotsAreLimitedAndReused) {
  std::vector<int> slots;
  for (int i = 0; i < kSignalCleanupSlots; ++i) {
    slots.push_back(RegisterSignalCleanupPath("file" + std::to_string(i)));
    EXPECT_EQ(slots.back(), i);
  }
  EXPECT_EQ(RegisterSignalCleanupPath("one-too-many"), -1);
  ReleaseSignalCleanupPath(slots[5]);
  ReleaseSignalCleanupPath(slots[5]);  // a second release is ignored
  ReleaseSignalCleanupPath(-1);
  EXPECT_EQ(RegisterSignalCleanupPath("again"), 5);
  for (int slot : slots) ReleaseSignalCleanupPath(slot);

  EXPECT_EQ(RegisterSignalCleanupPath(""), -1);
  EXPECT_EQ(RegisterSignalCleanupPath(std::string("a\0b", 3)), -1);
  EXPECT_EQ(RegisterSignalCleanupPath(std::string(kSignalCleanupPathLimit + 1, 'x')), -1);
  int longest = RegisterSignalCleanupPath(std::string(kSignalCleanupPathLimit, 'x'));
  EXPECT_GE(longest, 0);
  ReleaseSignalCleanupPath(longest);
}

#ifndef _WIN32

// In the child: standard output goes to `output`, the handler is installed
// (after `ignored` is set to be ignored, when not 0), `remove` is registered,
// `keep` is registered and released again, and `signal_number` is raised.
// The child exits with status 7 when the signal did not end it.
[[noreturn]] void RaiseInChild(const testing::TempFolder& folder, int signal_number, int ignored,
                               const std::string& reset) {
  int output = open((folder.Path() / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(output, 1);
  const rlimit no_core{0, 0};  // SIGQUIT and SIGXCPU would dump one
  setrlimit(RLIMIT_CORE, &no_core);
  if (ignored != 0) signal(ignored, SIG_IGN);
  InstallSignalCleanup();
  SetSignalConsoleReset("first text");
  SetSignalConsoleReset(reset);
  RegisterSignalCleanupPath((folder.Path() / "remove").string());
  ReleaseSignalCleanupPath(RegisterSignalCleanupPath((folder.Path() / "keep").string()));
  raise(signal_number);
  _exit(7);
}

class SignalCleanupDeathTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalCleanupDeathTest, RemovesFilesWritesTheResetAndDiesOfTheSignal) {
  const int signal_number = GetParam();
  testing::TempFolder folder;
  folder.Write("remove", "temporary");
  folder.Write("keep", "renamed into place");
  EXPECT_EXIT(RaiseInChild(folder, signal_number, 0, "\x1b[0m"),
              ::testing::KilledBySignal(signal_number), "");
  EXPECT_FALSE(folder.Has("remove"));
  EXPECT_TRUE(folder.Has("keep"));
  EXPECT_EQ(folder.Read("output"), "\x1b[0m");
}

TEST_P(SignalCleanupDeathTest, SignalIgnoredAtStartStaysIgnored) {
  const int signal_number = GetParam();
  testing::TempFolder folder;
  folder.Write("remove", "temporary");
  EXPECT_EXIT(RaiseInChild(folder, signal_number, signal_number, "\x1b[0m"),
              ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(folder.Has("remove"));
  EXPECT_EQ(folder.Read("output"), "");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalCleanupDeathTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU));

TEST(SignalResetDeathTest, TooLongIsNotWrittenInPart) {
  testing::TempFolder folder;
  EXPECT_EXIT(RaiseInChild(folder, SIGTERM, 0, std::string(kSignalConsoleResetLimit + 1, 'r')),
              ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(folder.Read("output"), "");
  EXPECT_EXIT(RaiseInChild(folder, SIGTERM, 0, std::string(kSignalConsoleResetLimit, 'r')),
              ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(folder.Read("output"), std::string(kSignalConsoleResetLimit, 'r'));
}

#else

TEST(SignalCleanupTest, ConsoleEventRemovesFilesWritesTheResetAndPassesTheEventOn) {
  testing::TempFolder folder;
  // A name outside every ANSI code page reaches the wide file functions.
  const std::filesystem::path remove = folder.Path() / std::filesystem::path(L"\u0434.tmp");
  folder.Write("keep", "renamed into place");
  { std::ofstream(remove, std::ios::binary) << "temporary"; }
  const std::filesystem::path output = folder.Path() / "output";
  HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE standard_output = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, file);

  SetSignalConsoleReset("\x1b[0m");
  const std::u8string utf8 = remove.u8string();
  int slot = RegisterSignalCleanupPath(std::string(utf8.begin(), utf8.end()));
  ReleaseSignalCleanupPath(RegisterSignalCleanupPath((folder.Path() / "keep").string()));
  const int passed_on = windows::HandleConsoleEvent(CTRL_C_EVENT);

  SetStdHandle(STD_OUTPUT_HANDLE, standard_output);
  CloseHandle(file);
  ReleaseSignalCleanupPath(slot);
  SetSignalConsoleReset("");
  EXPECT_EQ(passed_on, 0);  // FALSE: the default handling ends the process
  EXPECT_FALSE(std::filesystem::exists(remove));
  EXPECT_TRUE(folder.Has("keep"));
  EXPECT_EQ(folder.Read("output"), "\x1b[0m");
}

#endif

}  // namespace
}  // namespace moldux
