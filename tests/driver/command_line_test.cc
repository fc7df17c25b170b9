/*
 * Checks how the words of a command line turn into a CommandLine or a UsageError, and what a whole
 * run then does. The first tests call ParseCommandLine alone and compare its fields or the message
 * it throws; the next ones check the texts made by UsageErrorLine, HelpText and VersionText. The
 * last two pass words to RunMoldux with an in-memory folder, a scripted console and a fake clock,
 * then compare status, output, prompt reads and written files. One of them goes through a table of
 * command lines, the other runs each project name both typed and given with --name and requires
 * matching results.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "driver/screens.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using Action = CommandLine::Action;
using Words = std::vector<std::string>;

// One command line and the fields expected from it. An empty `project_name` optional means that no
// name was given, which differs from an empty name: that one is an error. The flags for checking
// and archives are not part of it and have their own tests.
struct ParseCase {
  Words arguments;
  Action action;
  std::string definition_file_name;
  std::optional<std::string> project_name;
  TextCase text_case;
};

TEST(ParseCommandLineTest, ReadsOptionsOnlyAtTheStartAndSpelledExactly) {
  // Reading options stops at the first word that is not one, and the rest becomes the file name.
  // "-x" is such a word, so "--bogus" behind it is just text, though as the first word it would be
  // refused. An empty word also ends the options: "" and "--help" join to " --help", which is
  // trimmed to the file name "--help". When a name is given twice, the last one counts.
  const ParseCase cases[] = {
      {{}, Action::kRun, "", std::nullopt, TextCase::kLowered},
      {{"my.def"}, Action::kRun, "my.def", std::nullopt, TextCase::kLowered},
      {{"-h"}, Action::kShowHelp, "", std::nullopt, TextCase::kLowered},
      {{"--help", "my.def"}, Action::kShowHelp, "", std::nullopt, TextCase::kLowered},
      {{"-V"}, Action::kShowVersion, "", std::nullopt, TextCase::kLowered},
      {{"--version", "--bogus"}, Action::kShowVersion, "", std::nullopt, TextCase::kLowered},
      {{"--keep-case", "my.def"}, Action::kRun, "my.def", std::nullopt, TextCase::kAsWritten},
      {{"-n", "ep1", "my.def"}, Action::kRun, "my.def", "ep1", TextCase::kLowered},
      {{"--name", "ep1", "my.def"}, Action::kRun, "my.def", "ep1", TextCase::kLowered},
      {{"--name=ep1", "my.def"}, Action::kRun, "my.def", "ep1", TextCase::kLowered},
      {{"--name", "  \"ab\" ", "x"}, Action::kRun, "x", "ab", TextCase::kLowered},
      {{"--name", "one", "-n", "two", "x"}, Action::kRun, "x", "two", TextCase::kLowered},
      {{"--keep-case", "-n", "ep", "--", "--keep-case"},
       Action::kRun,
       "--keep-case",
       "ep",
       TextCase::kAsWritten},
      // The tail after the options is joined and read as the command tail.
      {{"--keep-case", "my", "ep.def"},
       Action::kRun,
       "my ep.def",
       std::nullopt,
       TextCase::kAsWritten},
      {{"--", " x.def", "--help"}, Action::kRun, "x.def --help", std::nullopt, TextCase::kLowered},
      {{"--"}, Action::kRun, "", std::nullopt, TextCase::kLowered},
      // Options count only before the file name, and only as listed.
      {{"my.def", "--help"}, Action::kRun, "my.def --help", std::nullopt, TextCase::kLowered},
      {{"-x", "--bogus"}, Action::kRun, "-x --bogus", std::nullopt, TextCase::kLowered},
      {{"-"}, Action::kRun, "-", std::nullopt, TextCase::kLowered},
      {{"-H"}, Action::kRun, "-H", std::nullopt, TextCase::kLowered},
      {{"-nep1"}, Action::kRun, "-nep1", std::nullopt, TextCase::kLowered},
      {{"-help"}, Action::kRun, "-help", std::nullopt, TextCase::kLowered},
      {{" --help"}, Action::kRun, "--help", std::nullopt, TextCase::kLowered},
      {{"", "--help"}, Action::kRun, "--help", std::nullopt, TextCase::kLowered},
  };
  for (const ParseCase& c : cases) {
    const std::string shown = ::testing::PrintToString(c.arguments);
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.definition_file_name, c.definition_file_name) << shown;
    EXPECT_EQ(line.project_name, c.project_name) << shown;
    EXPECT_EQ(line.text_case, c.text_case) << shown;
    EXPECT_FALSE(line.check) << shown;
  }
}

// --check is a flag like the others; the file is the tail as typed, which
// the report names as the run would open it.
TEST(ParseCommandLineTest, CheckTakesTheTailAsItsFile) {
  // The tail " Eps/My" and "ep.Def" is joined with one blank and loses the blank at its start,
  // giving "Eps/My ep.Def". Its capitals stay as typed.
  const CommandLine line = ParseCommandLine({"--check", "--keep-case", " Eps/My", "ep.Def"});
  EXPECT_TRUE(line.check);
  EXPECT_EQ(line.definition_file_name, "Eps/My ep.Def");
  EXPECT_EQ(line.text_case, TextCase::kAsWritten);
  EXPECT_TRUE(ParseCommandLine({"-n", "ab", "--check", "x"}).check);
  EXPECT_FALSE(ParseCommandLine({"x", "--check"}).check);
}

TEST(ParseCommandLineTest, ZipAsksForTheArchive) {
  EXPECT_FALSE(ParseCommandLine({"my.def"}).write_archive);
  EXPECT_TRUE(ParseCommandLine({"--zip", "my.def"}).write_archive);
  const CommandLine line = ParseCommandLine({"--zip", "-n", "ep", "--keep-case", "my.def"});
  EXPECT_TRUE(line.write_archive);
  // Comparing the optional with a plain string also fails when no name was stored, so this checks
  // that the name is present as well as its value.
  EXPECT_EQ(line.project_name, "ep");
  EXPECT_EQ(line.definition_file_name, "my.def");
  // After the file name it is part of the name.
  const CommandLine late = ParseCommandLine({"my.def", "--zip"});
  EXPECT_FALSE(late.write_archive);
  EXPECT_EQ(late.definition_file_name, "my.def --zip");
}

TEST(ParseCommandLineTest, PortsZipAsksForThePortsArchiveAloneOrWithZip) {
  EXPECT_FALSE(ParseCommandLine({"my.def"}).write_ports_archive);
  EXPECT_FALSE(ParseCommandLine({"--zip", "my.def"}).write_ports_archive);
  // The two archive flags are independent. Neither switches the other on, and both may be given in
  // any order with other options between them.
  const CommandLine alone = ParseCommandLine({"--ports-zip", "my.def"});
  EXPECT_TRUE(alone.write_ports_archive);
  EXPECT_FALSE(alone.write_archive);
  const CommandLine both = ParseCommandLine({"--ports-zip", "-n", "ep", "--zip", "my.def"});
  EXPECT_TRUE(both.write_ports_archive);
  EXPECT_TRUE(both.write_archive);
  EXPECT_EQ(both.definition_file_name, "my.def");
}

TEST(ParseCommandLineTest, RefusesUnknownDoubleDashWordsAndUnusableNames) {
  // Messages are compared exactly. A bad name given with "-n" is reported under "--name" as well,
  // so the two spellings share their texts. The cases with --check put the archive option both
  // before and after it, because the conflict must be found whichever comes first.
  const std::pair<Words, const char*> cases[] = {
      {{"--bogus", "my.def"}, "unknown option --bogus"},
      {{"--HELP"}, "unknown option --HELP"},
      {{"--help=yes"}, "unknown option --help=yes"},
      {{"--keep-case=no"}, "unknown option --keep-case=no"},
      {{"--zip=yes", "x"}, "unknown option --zip=yes"},
      {{"--names", "x"}, "unknown option --names"},
      {{"---"}, "unknown option ---"},
      {{"--check=x"}, "unknown option --check=x"},
      {{"--check"}, "--check: needs a definition file after it"},
      {{"--check", "--"}, "--check: needs a definition file after it"},
      {{"--check", "  "}, "--check: needs a definition file after it"},
      {{"--zip", "--check", "x"}, "--zip cannot be used with --check"},
      {{"--check", "-n", "ab", "--zip", "x"}, "--zip cannot be used with --check"},
      {{"--ports-zip", "--check", "x"}, "--ports-zip cannot be used with --check"},
      {{"--check", "--ports-zip", "--", "x"}, "--ports-zip cannot be used with --check"},
      {{"--ports-zip=yes", "x"}, "unknown option --ports-zip=yes"},
      {{"--ports", "x"}, "unknown option --ports"},
      {{"--name"}, "--name: needs a NAME after it"},
      {{"--keep-case", "-n"}, "--name: needs a NAME after it"},
      {{"--name", "", "x"}, "--name: a project name cannot be empty"},
      {{"--name=", "x"}, "--name: a project name cannot be empty"},
      {{"-n", "   ", "x"}, "--name: a project name cannot be empty"},
      {{"-n", "\"\"", "x"}, "--name: a project name cannot be empty"},
      {{"--name", "eightchr", "x"}, "--name: at most 7 characters"},
      {{"--name", "\"abcdefgh\"", "x"}, "--name: at most 7 characters"},
      {{"--name", "a|b", "x"}, "--name: a project name cannot hold \"|\""},
      {{"--name", "-d", "x"}, "--name: a project name cannot start with \"-\""},
      {{"-n", "--help", "x"}, "--name: a project name cannot start with \"-\""},
      {{"-n", "@x", "x"}, "--name: a project name cannot start with \"@\""},
      {{"--name=\xc3\xa9", "x"}, "--name: a project name cannot hold a character above 127"},
      {{"--name=\"ab\"c", "x"}, "--name: nothing may follow the closing quote of a project name"},
  };
  for (const auto& [arguments, message] : cases) {
    try {
      ParseCommandLine(arguments);
      // Reached only when the call above did not throw. Without it a wrongly accepted command line
      // would leave the test passing, since the comparison sits in the catch block.
      ADD_FAILURE() << ::testing::PrintToString(arguments) << " was accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), message) << ::testing::PrintToString(arguments);
    }
  }
  // For these names only the kind of exception is checked and not its wording. They add
  // characters, a device name and text after a closing quote to the refusals above.
  for (const char* refused : {"a,b", "a/b", "c:x", "\"ab\"c", "a\x7f", "clock", "a b"}) {
    EXPECT_THROW(ParseCommandLine({"--name", refused, "x"}), UsageError) << refused;
  }
}

TEST(UsageErrorLineTest, IsOneLineWithTheHint) {
  EXPECT_EQ(UsageErrorLine(UsageError("unknown option --bogus")),
            "moldux: unknown option --bogus (run moldux --help for the options)\n");
  // The line break and the escape character each turn into "?", while the printable "[2J" after
  // the escape stays. The message thus remains one line, and a word from the command line cannot
  // send a control sequence to the terminal.
  EXPECT_EQ(UsageErrorLine(UsageError("unknown option --a\nb\x1b[2J")),
            "moldux: unknown option --a?b?[2J (run moldux --help for the options)\n");
}

// An unknown option one edit away from a known one (a character inserted,
// deleted or replaced, two neighbours swapped) asks whether that one was
// meant; anything further keeps the hint to --help.
TEST(UsageErrorLineTest, AsksAboutTheOptionOneEditAway) {
  // An empty second field means that no option is suggested. "--nmae" swaps two neighbours, which
  // is one edit, but "--nmea" needs more than one. For --name, which takes a value, the part from
  // "=" on is set aside, so "--nmae=ab" still leads to it; "--chek=x" gets no suggestion because
  // --check takes no value. "--zip=" is one deletion away from "--zip". Case is not ignored:
  // "--HELP" counts as four replacements.
  const std::pair<const char*, const char*> cases[] = {
      {"--nmae", "--name"},
      {"--nam", "--name"},
      {"--namee", "--name"},
      {"--nome", "--name"},
      {"--names", "--name"},
      {"--chek", "--check"},
      {"--cehck", "--check"},
      {"--keepcase", "--keep-case"},
      {"--zpi", "--zip"},
      {"---zip", "--zip"},
      {"--verison", "--version"},
      {"--ports-zap", "--ports-zip"},
      {"--nmae=ab", "--name"},
      {"--zip=", "--zip"},
      {"--HELP", ""},
      {"--bogus", ""},
      {"--help=yes", ""},
      {"--check=x", ""},
      {"--chek=x", ""},
      {"---", ""},
      {"--nmea", ""},
      {"--ports", ""},
  };
  for (const auto& [word, meant] : cases) {
    try {
      ParseCommandLine({word, "my.def"});
      ADD_FAILURE() << word << " was taken";
    } catch (const UsageError& error) {
      // The exception itself carries only the plain message. The question or the hint is added
      // when UsageErrorLine formats it, so both outcomes start from the same text.
      EXPECT_EQ(error.what(), "unknown option " + std::string(word)) << word;
      EXPECT_EQ(UsageErrorLine(error), *meant == '\0'
                                           ? "moldux: unknown option " + std::string(word) +
                                                 " (run moldux --help for the options)\n"
                                           : "moldux: unknown option " + std::string(word) +
                                                 " (did you mean " + meant + "?)\n")
          << word;
    }
  }
}

TEST(HelpTextTest, ListsEveryOptionOnItsOwnLineWithinEightyColumns) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with("Usage: moldux [OPTION]... [--] FILE.DEF\n"));
  // The line break in front proves that the option starts a line of its own, and the blank behind
  // it that the spelling ends there. "--zip " therefore cannot be satisfied by a longer option
  // name.
  for (const char* line : {"\n  -h, --help ", "\n  -V, --version ", "\n  -n, --name NAME ",
                           "\n      --keep-case ", "\n      --zip ", "\n      --ports-zip "}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_NE(help.find("README"), std::string::npos);
  EXPECT_EQ(help.find('\x1b'), std::string::npos);
  EXPECT_EQ(help.find('\r'), std::string::npos);
  EXPECT_TRUE(help.ends_with("\n"));
  std::size_t start = 0;
  // Walks the text from one line break to the next. A last line without a break would be skipped,
  // which the check for a final "\n" above rules out.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = help.substr(start, end - start);
    if (line.starts_with("Documentation: ")) continue;  // the path is as long as it is
    EXPECT_LE(line.size(), 79u) << line;
  }
}

// The README is named where the install tree has it, else where the build
// says it goes.
TEST(HelpTextTest, NamesTheReadmeFoundBesideTheProgram) {
  // Being static, the list can be used in the lambda below without a capture, so the lambda still
  // converts to a plain function pointer.
  static std::vector<std::string> asked;
  // A static keeps its content when the test is repeated in the same process, and old entries
  // would satisfy the check that something was asked.
  asked.clear();
  auto nowhere = [](std::string_view place) {
    // Records each place it is asked about and answers with an empty string, which stands for "not
    // found there". The help must then equal the text that HelpText() gives without a lookup.
    asked.emplace_back(place);
    return std::string();
  };
  const std::string without = HelpText(nowhere);
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(without, HelpText());
  const std::size_t line = without.rfind("\nDocumentation: ");
  ASSERT_NE(line, std::string::npos);
  // Finds a place only if it ends in ".gz" or is exactly "README.md". A README.md with a folder in
  // front is reported as missing, so the lookup has to go on to another place.
  auto compressed = [](std::string_view place) {
    return std::string(place).ends_with(".gz") || std::string(place) == "README.md"
               ? "/opt/moldux/" + std::string(place)
               : std::string();
  };
  const std::string found = HelpText(compressed);
  // `line` is the offset of the documentation line in the first text and cuts both texts at the
  // same point. Everything before that line must be equal, whatever the lookup finds.
  EXPECT_EQ(found.substr(0, line), without.substr(0, line));
  EXPECT_TRUE(found.substr(line).starts_with("\nDocumentation: /opt/moldux/")) << found;
  // Either ending passes, one for each kind of place that `compressed` answers for, so the test
  // does not depend on which of them is asked first.
  EXPECT_TRUE(found.ends_with("README.md.gz\n") || found.ends_with("/README.md\n")) << found;
}

TEST(VersionTextTest, IsTheProgramNameAndVersion) { EXPECT_EQ(VersionText(), "moldux 1.0\n"); }

// Whole runs in memory: what each command line shows, writes and returns.
const char* const kPrompt = "Enter project name (max 7 characters)?";
const char* const kHint = " (run moldux --help for the options)\n";
// The "*" at the end makes this a prefix for RunCase::output: the run may print more after the
// usage line.
const std::string kUsageScreen =
    std::string(15, ' ') + kTitleText + "\n\n  Usage: MOLDUX [filename].DEF\n*";

// One whole run with all its visible effects. `typed` may hold a line that the run must leave
// unread: the --help cases supply "abc", yet no prompt may appear and nothing may be read.
// `written_names` is one string with blanks between the names, in the order the folder lists them.
struct RunCase {
  Words arguments;
  Words typed;  // lines typed at the prompt
  int status;
  std::string output;         // standard output: exactly, or with '*' at its end, its start
  std::string errors;         // standard error, exactly
  bool prompted;              // the prompt was shown
  std::string written_names;  // files in the folder afterwards besides the inputs, sorted
};

// These names follow from the project name "abc", so a case that expects them has to type or pass
// exactly that name.
const std::string kEpisodeFiles = "ABC!.INI ABC#.BAT ABC$.BAT ABCZ.BAT";

// Tied to the two input files the loop below creates. The definition has no title for the episode
// and the map file is empty, which gives one warning each. Warnings alone leave the status at 0;
// the case with a missing definition counts an error and returns 1.
const std::string kCheckReport =
    "ep.def:1: warning: the episode has no title: the INI gets an empty \"Title =\" line\n"
    "E1M1.MAP:1: warning: the file does not start with the Blood map signature (\"BLM\" and "
    "byte 26), so it is not a Blood map and the game cannot load it\n"
    "moldux: 0 errors, 2 warnings\n";

TEST(CommandLineRunTest, EachCommandLineDoesWhatItSays) {
  const RunCase cases[] = {
      {{"--help"}, {"abc"}, 0, HelpText(), "", false, ""},
      {{"-h", "ep.def"}, {"abc"}, 0, HelpText(), "", false, ""},
      {{"--version"}, {"abc"}, 0, "moldux 1.0\n", "", false, ""},
      {{"-V", "--help"}, {"abc"}, 0, "moldux 1.0\n", "", false, ""},
      {{"--bogus", "ep.def"},
       {"abc"},
       2,
       "",
       std::string("moldux: unknown option --bogus") + kHint,
       false,
       ""},
      {{"--nmae", "abc", "ep.def"},
       {"abc"},
       2,
       "",
       "moldux: unknown option --nmae (did you mean --name?)\n",
       false,
       ""},
      // --check reports and writes nothing; a name given is checked and unused.
      {{"--keep-case", "--check", "ep.def"}, {"abc"}, 0, kCheckReport, "", false, ""},
      {{"--check", "--name", "abc", "ep.def"}, {}, 0, kCheckReport, "", false, ""},
      {{"--check", "Missing.Def"},
       {"abc"},
       1,
       "Missing.Def: error: cannot open the definition file (No such file or directory)\n"
       "moldux: 1 error, 0 warnings\n",
       "",
       false,
       ""},
      {{"--check"},
       {"abc"},
       2,
       "",
       std::string("moldux: --check: needs a definition file after it") + kHint,
       false,
       ""},
      // A check writes nothing, so it cannot pack anything either.
      {{"--zip", "--check", "ep.def"},
       {"abc"},
       2,
       "",
       std::string("moldux: --zip cannot be used with --check") + kHint,
       false,
       ""},
      {{"--zip", "-n", "abc", "ep.def"},
       {},
       0,
       "*",
       "",
       false,
       "ABC!.INI ABC!.ZIP ABC#.BAT ABC$.BAT ABCZ.BAT"},
      {{"--check", "--name", "abcdefgh", "ep.def"},
       {"abc"},
       2,
       "",
       std::string("moldux: --name: at most 7 characters") + kHint,
       false,
       ""},
      {{"--name", "abcdefgh", "ep.def"},
       {"abc"},
       2,
       "",
       std::string("moldux: --name: at most 7 characters") + kHint,
       false,
       ""},
      {{"-n", "", "ep.def"},
       {"abc"},
       2,
       "",
       std::string("moldux: --name: a project name cannot be empty") + kHint,
       false,
       ""},
      {{"--name=a,b", "ep.def"},
       {"abc"},
       2,
       "",
       std::string("moldux: --name: a project name cannot hold \",\"") + kHint,
       false,
       ""},
      {{"-n", "CONIN", "ep.def"}, {"abc"}, 2, "", "*", false, ""},
      {{"--name", "abc", "ep.def"}, {}, 0, "*", "", false, kEpisodeFiles},
      {{"-n", "abc", "ep.def"}, {"ignored"}, 0, "*", "", false, kEpisodeFiles},
      {{"--name=\"abc\"", "--keep-case", "ep.def"}, {}, 0, "*", "", false, kEpisodeFiles},
      {{"--keep-case", "ep.def"}, {"abc"}, 0, "*", "", true, kEpisodeFiles},
      {{"--", "ep.def"}, {"abc"}, 0, "*", "", true, kEpisodeFiles},
      // Without a definition file name the usage screen shows, as without options.
      {{"--name", "abc"}, {}, 0, kUsageScreen, "", false, ""},
      {{"--keep-case", "--"}, {}, 0, kUsageScreen, "", false, ""},
      // Words after the file name, and single-dash words, belong to the file name.
      {{"ep.def", "--help"}, {"abc"}, 1, "*", "", true, ""},
      {{"-x"}, {"abc"}, 1, "*", "", true, ""},
      {{"--", "--help"}, {"abc"}, 1, "*", "", true, ""},
  };
  for (const RunCase& c : cases) {
    const std::string shown = ::testing::PrintToString(c.arguments);
    testing::MemoryFileSystem files;
    // Stored in capitals while the cases ask for "ep.def", so these runs also rely on the name
    // being found whatever its case.
    files.Add("EP.DEF", "[map]\r\ne1m1 \"first\" song\r\n[end]\r\n");
    files.Add("E1M1.MAP", "");
    testing::FakeConsole console(c.typed);
    testing::FakeClock clock;
    EXPECT_EQ(RunMoldux(c.arguments, console, files, clock), c.status) << shown;
    // Removes the "*" and compares the start only. A lone "*" leaves an empty prefix, which any
    // output matches, so such a case says nothing about standard output.
    if (c.output.ends_with('*')) {
      EXPECT_TRUE(console.Written().starts_with(c.output.substr(0, c.output.size() - 1))) << shown;
    } else {
      EXPECT_EQ(console.Written(), c.output) << shown;
    }
    // In this field "*" is not a free pass: the message must still begin with the --name prefix
    // and end with the hint. Only the reason in between is left open.
    if (c.errors == "*") {
      EXPECT_TRUE(console.Errors().starts_with("moldux: --name: ")) << shown;
      EXPECT_TRUE(console.Errors().ends_with(kHint)) << shown;
    } else {
      EXPECT_EQ(console.Errors(), c.errors) << shown;
    }
    EXPECT_EQ(console.Written().find(kPrompt) != std::string::npos, c.prompted) << shown;
    // One read is allowed when the prompt was shown and none otherwise. This catches a run that
    // takes a line silently, and also one that asks again after an accepted answer.
    EXPECT_EQ(console.Reads(), c.prompted ? 1 : 0) << shown;
    std::string written;
    for (const std::string& name : files.Names()) {
      // The two inputs are left out, so a run that writes nothing yields an empty string. Names
      // are joined with a blank between them and none in front, to match the form of
      // `written_names`.
      if (name == "EP.DEF" || name == "E1M1.MAP") continue;
      written += (written.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(written, c.written_names) << shown;
    // A usage error has to be found before any file is opened, so a wrong option has no effect
    // even if the definition named beside it exists.
    if (c.status == kUsageErrorStatus) {
      EXPECT_TRUE(files.Opened().empty()) << shown << ": nothing is read";
    }
  }
}

// --name takes exactly what a typed answer would: the same files where the
// typed answer is accepted, a usage error where it would be refused, start
// the prompt over or end the run.
TEST(CommandLineRunTest, NameFollowsTheRulesOfATypedAnswer) {
  // The list mixes names that are accepted with ones that are refused, too long, empty or blank.
  // No expected result is written down, because the typed run decides what the run with --name
  // must do.
  const char* values[] = {"abc",  "  abc  ", "\"ab\"",   "\"a,b\"", "a|b", "Clock",
                          "MyEp", "seven77", "eightchr", "a,b",     "a/b", "x:y",
                          "",     "   ",     "\"\"",     "\"ab\"c", "a\tb"};
  for (const char* value : values) {
    // Adds the inputs to the caller's folder and leaves the results there, so both runs start from
    // equal content and their files can be compared afterwards. It returns the status and the
    // number of lines read.
    auto run = [&](const Words& arguments, const Words& typed, testing::MemoryFileSystem& files) {
      files.Add("EP.DEF", "[map]\r\ne1m1 \"first\" song\r\n[end]\r\n");
      files.Add("E1M1.MAP", "");
      testing::FakeConsole console(typed);
      testing::FakeClock clock;
      const int status = RunMoldux(arguments, console, files, clock);
      return std::make_pair(status, console.Reads());
    };
    testing::MemoryFileSystem typed_files;
    // The value is the only line supplied. If it is refused and the prompt starts over, there is
    // no second answer to name a project.
    const auto [typed_status, reads] = run({"ep.def"}, {value}, typed_files);
    testing::MemoryFileSystem named_files;
    const auto [named_status, named_reads] = run({"--name", value, "ep.def"}, {}, named_files);
    EXPECT_EQ(named_reads, 0) << value;
    // A typed answer that is taken at once and names a project writes files.
    const bool taken = reads == 1 && typed_files.Names().size() > 2;
    // The folder starts with two files, so more than two means that output was written. For "abc"
    // there is one read and new files, and the named run must give the same status and names.
    // "a,b" is not taken at once, so the named run has to end as a usage error.
    if (taken) {
      EXPECT_EQ(named_status, typed_status) << value;
      EXPECT_EQ(named_files.Names(), typed_files.Names()) << value;
    } else {
      EXPECT_EQ(named_status, kUsageErrorStatus) << value;
      // Only the two inputs remain: a refused --name must not leave part of an episode behind.
      EXPECT_EQ(named_files.Names().size(), 2u) << value;
    }
  }
}

}  // namespace
}  // namespace moldux
