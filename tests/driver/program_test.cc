// The built program itself, run the way an author runs it: in the episode's
// folder, the project name arriving on standard input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;

// Runs the program in `folder` with `input` on standard input and returns its
// exit status; standard output goes to console.out in the folder, standard
// error to errors.out.
int RunProgram(const testing::TempFolder& folder, const std::string& arguments,
               const std::string& input, const std::string& environment = "") {
  folder.Write("typed.in", input);
#ifdef _WIN32
  // cmd.exe: each NAME=VALUE of `environment` becomes a set command.
  std::string settings;
  std::istringstream words(environment);
  for (std::string word; words >> word;) settings += "set \"" + word + "\" && ";
  const std::string command = "cd /d \"" + folder.PathText() + "\" && " + settings + "\"" +
                              fs::absolute(MOLDUX_BINARY).string() + "\" " + arguments +
                              " < typed.in > console.out 2> errors.out";
  return std::system(command.c_str());
#else
  const std::string command = "cd '" + folder.PathText() + "' && " + environment + " '" +
                              MOLDUX_BINARY + "' " + arguments +
                              " < typed.in > console.out 2> errors.out";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

using ProgramTest = ::testing::Test;

// 21 December 2011, 14:05:09 UTC, the moment the expected banners show.
const char* const kFixedMoment = "SOURCE_DATE_EPOCH=1324476309 TERM=xterm";

TEST_F(ProgramTest, DemoEpisodeWritesTheExpectedFiles) {
  testing::TempFolder folder;
  folder.CopyFrom(fs::path(MOLDUX_TEST_DATA) / ".." / ".." / "examples" / "demo");
  ASSERT_EQ(RunProgram(folder, "demo.def", "demo\n", kFixedMoment), 0);
  const fs::path expected = fs::path(MOLDUX_TEST_DATA) / "demo-expected";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(expected)) {
    const std::string name = entry.path().filename().string();
    if (name == "console.out") continue;
    EXPECT_EQ(folder.Read(name), testing::ReadFileBytes(entry.path())) << name;
    ++compared;
  }
  EXPECT_EQ(compared, 7);
  // Standard output is not a terminal: plain text, the typed line echoed.
  EXPECT_EQ(folder.Read("console.out"), testing::ReadFileBytes(expected / "console.out"));
}

TEST_F(ProgramTest, ExitStatusTellsFailureFromSuccess) {
  testing::TempFolder folder;
  EXPECT_EQ(RunProgram(folder, "", ""), 0);                  // usage screen
  EXPECT_EQ(RunProgram(folder, "missing.def", "abc\n"), 1);  // error line
  EXPECT_NE(folder.Read("console.out").find(" <<< ERROR >>>  File not found."), std::string::npos);
  EXPECT_EQ(RunProgram(folder, "missing.def", ""), 0);      // input ended at the prompt
  EXPECT_EQ(RunProgram(folder, "missing.def", "\r\n"), 0);  // empty answer, CR LF typed
}

TEST_F(ProgramTest, DefinitionPathIsMatchedWithoutRegardToCase) {
  testing::TempFolder folder;
  fs::create_directories(folder.Path() / "Episodes" / "mine");
  std::ofstream(folder.Path() / "Episodes" / "mine" / "My.Def", std::ios::binary)
      << "[map]\r\nsolo \"one\"\r\n[end]\r\n";
  folder.Write("solo.map", "");
  EXPECT_EQ(RunProgram(folder, "episodes/mine/my.def", "abc\n"), 0) << folder.Read("console.out");
  EXPECT_TRUE(folder.Has("ABC!.INI"));
}

// --help names the README where an install tree puts it beside the program:
// in the Windows zip next to moldux.exe, elsewhere in the documentation
// folder (compressed in the Debian package).
TEST_F(ProgramTest, HelpNamesTheInstalledReadme) {
  testing::TempFolder folder;
#ifdef _WIN32
  const fs::path program = folder.Path() / "moldux.exe";
  const fs::path readme = folder.Path() / "README.md";
#else
  const fs::path program = folder.Path() / "bin" / "moldux";
  const fs::path readme = folder.Path() / "share" / "doc" / "moldux" / "README.md.gz";
#endif
  fs::create_directories(program.parent_path());
  fs::create_directories(readme.parent_path());
  fs::copy_file(MOLDUX_BINARY, program);
  std::ofstream(readme, std::ios::binary) << "readme";
  const std::string command =
      "\"" + program.string() + "\" --help > \"" + (folder.Path() / "help.out").string() + "\"";
#ifdef _WIN32
  ASSERT_EQ(std::system(("\"" + command + "\"").c_str()), 0);
  const std::string last_line = "Documentation: ";
  const std::string help = folder.Read("help.out");
  EXPECT_NE(help.find(last_line), std::string::npos) << help;
  EXPECT_TRUE(help.ends_with("\\README.md\n")) << help;
#else
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(folder.Read("help.out").ends_with("\nDocumentation: " + readme.string() + "\n"))
      << folder.Read("help.out");
#endif
}

// --help and --version print plain text on standard output, a usage error
// one line on standard error; none of them reads or writes a file.
TEST_F(ProgramTest, OptionsAnswerOnTheRightStream) {
  testing::TempFolder folder;
  folder.Write("ep.def", "[map]\r\ne1m1 \"first\"\r\n[end]\r\n");
  folder.Write("e1m1.map", "");
  const std::string terminal = "TERM=xterm";
  EXPECT_EQ(RunProgram(folder, "--version", "", terminal), 0);
  EXPECT_EQ(folder.Read("console.out"), "moldux 1.0\n");
  EXPECT_EQ(folder.Read("errors.out"), "");
  EXPECT_EQ(RunProgram(folder, "-h ep.def", "", terminal), 0);
  EXPECT_TRUE(folder.Read("console.out").starts_with("Usage: moldux "))
      << folder.Read("console.out");
  EXPECT_EQ(RunProgram(folder, "--bogus ep.def", "abc\n", terminal), 2);
  EXPECT_EQ(folder.Read("console.out"), "");
  EXPECT_EQ(folder.Read("errors.out"),
            "moldux: unknown option --bogus (run moldux --help for the options)\n");
  EXPECT_EQ(RunProgram(folder, "--name toolong12 ep.def", "abc\n", terminal), 2);
  EXPECT_EQ(folder.Read("errors.out"),
            "moldux: --name: at most 7 characters (run moldux --help for the options)\n");
  EXPECT_FALSE(folder.Has("ABC!.INI"));
  EXPECT_FALSE(folder.Has("TOOLONG!.INI"));
  // The name given in advance needs no input at all.
  EXPECT_EQ(RunProgram(folder, "--name ep1 ep.def", "", terminal), 0) << folder.Read("console.out");
  EXPECT_TRUE(folder.Has("EP1!.INI"));
  EXPECT_EQ(folder.Read("console.out").find("Enter project name"), std::string::npos);
}

// SOURCE_DATE_EPOCH is checked before anything is read or written: a value
// that is not a whole number of seconds up to the end of the year 9999 ends
// the program with one line on standard error, as a usage error does.
TEST_F(ProgramTest, SourceDateEpochOutsideItsRangeIsRefused) {
  const std::string refused =
      "moldux: SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to 253402300799\n";
  struct Case {
    const char* value;
    const char* banner_moment;  // empty when refused
  } cases[] = {
      {"0", "01-01-1970 00:00:00"},
      {"253402300799", "12-31-9999 23:59:59"},
      {"253402300800", ""},
      {"999999999999", ""},
      {"-1", ""},
      {"1.5", ""},
      {"now", ""},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    folder.Write("ep.def", "[map]\r\ne1m1 \"first\"\r\n[end]\r\n");
    folder.Write("e1m1.map", "");
    const int status =
        RunProgram(folder, "ep.def", "abc\n", std::string("SOURCE_DATE_EPOCH=") + c.value);
    if (*c.banner_moment) {
      EXPECT_EQ(status, 0) << c.value << "\n" << folder.Read("console.out");
      EXPECT_EQ(folder.Read("errors.out"), "") << c.value;
      EXPECT_NE(folder.Read("ABC!.INI").find(std::string(";            ") + c.banner_moment),
                std::string::npos)
          << c.value << "\n"
          << folder.Read("ABC!.INI");
    } else {
      EXPECT_EQ(status, 1) << c.value;
      EXPECT_EQ(folder.Read("errors.out"), refused) << c.value;
      EXPECT_EQ(folder.Read("console.out"), "") << c.value;
      EXPECT_EQ(folder.Files().size(), 5u) << c.value;  // the inputs and the outputs alone
    }
  }
}

// Piped input that leads nowhere ends with an error line instead of keeping
// the run going; the echo cannot send escape sequences to the terminal.
TEST_F(ProgramTest, PipedInputIsBounded) {
  testing::TempFolder folder;
  folder.CopyFrom(fs::path(MOLDUX_TEST_DATA) / ".." / ".." / "examples" / "demo");
  std::string eleven_long;
  for (int i = 0; i < 11; ++i) eleven_long += "aaaaaaaa\n";
  struct Case {
    const char* what;
    std::string input;
    int status;
    const char* shown;
  } cases[] = {
      {"answers too long", eleven_long, 1, " No usable project name in 10 answers."},
      {"a line of 2 MiB", std::string(2 << 20, 'x'), 1,
       " Cannot read standard input (line longer than 1 MiB)."},
      {"an escape sequence", "\x1b]2;title\x07\x1b[2J\n", 0, "? ^[]2;title^G^[[2J\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunProgram(folder, "demo.def", c.input), c.status) << c.what;
    const std::string shown = folder.Read("console.out");
    EXPECT_NE(shown.find(c.shown), std::string::npos) << c.what << "\n" << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << c.what;
    EXPECT_FALSE(folder.Has("AAAAAAAA!.INI"));
  }
}

#ifndef _WIN32
// The endless inputs of a hostile folder end the run soon: a definition of
// 100 GiB of zeros made by truncate, and a quote file linked to the program's
// own page map. `timeout` stops a run that reads on.
TEST_F(ProgramTest, EndlessInputsEndSoon) {
  testing::TempFolder folder;
  folder.Write("solo.map", "");
  folder.Write("ok.def", "[map]\r\nsolo \"one\"\r\n[end]\r\n");
  const std::string timeout = "timeout -k 5 120";
  ASSERT_EQ(std::system(("truncate -s 100G '" + folder.PathText() + "/zeros.def'").c_str()), 0);
  EXPECT_EQ(RunProgram(folder, "zeros.def", "abc\n", timeout), 1);
  EXPECT_NE(folder.Read("console.out")
                .find(" Cannot read definition file (a field is longer than 64 MiB)."),
            std::string::npos)
      << folder.Read("console.out");
  std::error_code error;
  fs::create_symlink("/proc/self/pagemap", folder.Path() / "SOLO.QUO", error);
  if (error || !std::ifstream("/proc/self/pagemap", std::ios::binary).get()) {
    GTEST_SKIP() << "no page map to link to here";
  }
  EXPECT_EQ(RunProgram(folder, "ok.def", "abc\n", timeout), 0) << folder.Read("console.out");
  EXPECT_NE(folder.Read("console.out").find("     Quotes: 1 \n"), std::string::npos)
      << folder.Read("console.out");
}
#endif

// --check in a real folder: the report on standard output, files named as the
// folder holds them, and nothing written besides the test's own files.
TEST_F(ProgramTest, CheckReportsAndWritesNothing) {
  testing::TempFolder folder;
  folder.Write("Ep.Def", "[epi]\r\nT\r\n[map]\r\ne1m1 \"One\"\r\ne1m2 \"Two\"\r\n[end]\r\n");
  folder.Write("e1m1.map", "junk");
  folder.Write("E1m1.Quo", "[quo]\r\n33 late\r\n[end]\r\n");
  const auto listing = [&] {
    std::set<std::string> names = folder.Names();
    for (const char* own : {"typed.in", "console.out", "errors.out"}) names.erase(own);
    return names;
  };
  const std::set<std::string> before = listing();
  EXPECT_EQ(RunProgram(folder, "--check ep.def", ""), 1);
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(folder.Read("console.out"),
            "ep.def:5: error: E1M2.MAP not found in the folder (entry 2 under the MAP section)\n"
            "E1m1.Quo:2: warning: message 33 is above 32, and NBlood keeps 32 messages per map; "
            "it needs trigger command 96, and NBlood ends the game on commands 96 and above\n"
            "e1m1.map:1: warning: the file does not start with the Blood map signature (\"BLM\" "
            "and byte 26), so it is not a Blood map and the game cannot load it\n"
            "moldux: note: titles, authors and messages are written in lower case; --keep-case "
            "keeps them as written\n"
            "moldux: 1 error, 2 warnings\n");
  EXPECT_EQ(folder.Read("errors.out"), "");
  folder.Write("e1m2.map", std::string("BLM\x1A\x00\x07", 6));
  folder.Write("e1m1.map", std::string("BLM\x1A\x00\x07", 6));
  EXPECT_EQ(RunProgram(folder, "--check --keep-case ep.def", ""), 0);
  EXPECT_EQ(folder.Read("console.out"),
            "E1m1.Quo:2: warning: message 33 is above 32, and NBlood keeps 32 messages per map; "
            "it needs trigger command 96, and NBlood ends the game on commands 96 and above\n"
            "moldux: 0 errors, 1 warning\n");
  EXPECT_EQ(listing().size(), before.size() + 1);  // only the map added above
}

#ifndef _WIN32
// Runs `pipeline` in `folder` through the shell, with {} standing for the
// program and its output in console.out; a run that does not end within a
// minute is stopped (status 124).
int RunPipeline(const testing::TempFolder& folder, std::string pipeline) {
  pipeline.replace(pipeline.find("{}"), 2,
                   std::string("timeout 60 '") + MOLDUX_BINARY + "' demo.def >console.out 2>&1");
  const std::string command = "cd '" + folder.PathText() + "' && " + pipeline;
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramTest, EndlessOrUnreadableInputEndsWithAnErrorLine) {
  testing::TempFolder folder;
  folder.CopyFrom(fs::path(MOLDUX_TEST_DATA) / ".." / ".." / "examples" / "demo");
  struct Case {
    const char* pipeline;
    const char* message;
  } cases[] = {
      {"yes aaaaaaaa | {}", " No usable project name in 10 answers."},
      {"yes a,b | {}", " No usable project name in 10 answers."},
      {"{} </dev/zero", " Cannot read standard input (line longer than 1 MiB)."},
      {"{} <&-", " Cannot read standard input (Bad file descriptor)."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunPipeline(folder, c.pipeline), 1) << c.pipeline;
    EXPECT_NE(folder.Read("console.out").find(std::string(" <<< ERROR >>> ") + c.message),
              std::string::npos)
        << c.pipeline << "\n"
        << folder.Read("console.out");
  }
}
#endif

#ifdef _WIN32
// The command line reaches the program as UTF-16: names outside the ANSI
// code page (Cyrillic, Georgian) are opened as typed.
TEST_F(ProgramTest, DefinitionNameOutsideTheAnsiCodePageIsOpened) {
  for (const wchar_t* name : {L"\u0434.def", L"\u10d0\u10d1.def"}) {
    testing::TempFolder folder;
    std::ofstream(folder.Path() / fs::path(name), std::ios::binary)
        << "[map]\r\nsolo \"one\"\r\n[end]\r\n";
    folder.Write("solo.map", "");
    folder.Write("typed.in", "abc\n");
    const std::wstring command = L"cd /d \"" + folder.Path().wstring() + L"\" && \"" +
                                 fs::absolute(MOLDUX_BINARY).wstring() + L"\" " + name +
                                 L" < typed.in > console.out 2>&1";
    EXPECT_EQ(_wsystem(command.c_str()), 0) << folder.Read("console.out");
    EXPECT_TRUE(folder.Has("ABC!.INI"));
  }
}
#endif

}  // namespace
}  // namespace moldux
