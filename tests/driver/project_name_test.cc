/*
 * Pins down how a typed project name is judged, asked for and turned into file names, and how the
 * definition's name is pieced together from the command line. Each typed line goes to both
 * ParseProjectAnswer and ProjectAnswerFault, which have to agree: a value comes with an empty
 * fault, no value with a fault that tells the reason. AskProjectName repeats its question after
 * such an answer, and DeriveOutputNames starts from the bare name. Messages are compared to the
 * letter, so a new wording needs a change here too.
 */
#include "driver/project_name.h"

#include <gtest/gtest.h>

#include "definition/output_names.h"
#include "driver/command_tail.h"
#include "support/fake_console.h"

namespace moldux {
namespace {

TEST(ParseProjectAnswerTest, FollowsTheAnswerRules) {
  // Blanks and tabs before the name are dropped, but after an unquoted name just blanks are:
  // "abc\t" stands in the other table. After a closing quote a tab may follow, and a missing
  // closing quote is no fault. An empty line, a blank one and an empty pair of quotes give an
  // empty name, which is a value and not a refusal.
  const std::pair<const char*, const char*> accepted[] = {
      {"abc", "abc"},
      {"  abc   ", "abc"},
      {"\t\tabc", "abc"},
      {"  \"xy\"  \t", "xy"},
      {"\"open", "open"},
      {"", ""},
      {"    ", ""},
      {"\"\"", ""},
      {"MyEp", "MyEp"},
      {"toolongname", "toolongname"},  // the run, not the parser, refuses length
      // Characters DOS names hold that the command interpreters leave alone.
      {"a!#$'()", "a!#$'()"},
      {"a-@_`{}~", "a-@_`{}~"},
      {"_-", "_-"},
      // The device names that every suffix turns into ordinary file names.
      {"con", "con"},
      {"nul", "nul"},
      {"com1", "com1"},
      {"lpt9", "lpt9"},
      {"conin1", "conin1"},
      {"clocks", "clocks"},
  };
  for (auto [line, answer] : accepted) {
    std::optional<std::string> parsed = ParseProjectAnswer(line);
    // ASSERT and not EXPECT, since the next line would otherwise read through an empty optional.
    ASSERT_TRUE(parsed.has_value()) << line;
    EXPECT_EQ(*parsed, answer) << line;
    EXPECT_EQ(ProjectAnswerFault(line), "") << line;
  }
  // Where a line has several faults, the table fixes which one is told. Characters come first,
  // from the left: "\xe9," names the byte above 127, and "conin, long" the comma and not the
  // device. The leading "-" is judged after them, as "-\xe9" shows. Quotes shield nothing, so "-x"
  // and "clock" are refused inside them too.
  const std::pair<const char*, const char*> rejected[] = {
      {"a,b", "a project name cannot hold \",\""},
      {"abc,", "a project name cannot hold \",\""},
      {"\"a,b\"", "a project name cannot hold \",\""},
      {"\"ab\"c", "nothing may follow the closing quote of a project name"},
      {"\"ab\" ,", "nothing may follow the closing quote of a project name"},
      {"a/b", "a project name cannot hold \"/\""},
      {"..\\x", "a project name cannot hold \".\""},
      {"c:x", "a project name cannot hold \":\""},
      {"ab\tc", "a project name cannot hold a control character"},
      {"abc\t", "a project name cannot hold a control character"},
      {"a\x7f", "a project name cannot hold a control character"},
      {"\"a/b\"", "a project name cannot hold \"/\""},
      {"my ep", "a project name cannot hold a blank"},
      {"\" ab\"", "a project name cannot hold a blank"},
      {"a\"b", "a project name cannot hold \"\"\""},
      {"r&d", "a project name cannot hold \"&\""},
      {"50%", "a project name cannot hold \"%\""},
      {"a|b", "a project name cannot hold \"|\""},
      {"a>b", "a project name cannot hold \">\""},
      {"a<b", "a project name cannot hold \"<\""},
      {"^x", "a project name cannot hold \"^\""},
      {"a.b", "a project name cannot hold \".\""},
      {"*", "a project name cannot hold \"*\""},
      {"a+b", "a project name cannot hold \"+\""},
      {"a;b", "a project name cannot hold \";\""},
      {"a=b", "a project name cannot hold \"=\""},
      {"a?", "a project name cannot hold \"?\""},
      {"[a]", "a project name cannot hold \"[\""},
      {"a]", "a project name cannot hold \"]\""},
      {"conin", "\"conin\" would name the device CONIN$"},
      {"ConOut", "\"ConOut\" would name the device CONOUT$"},
      {"  CLOCK ", "\"CLOCK\" would name the device CLOCK$"},
      {"\"clock\"", "\"clock\" would name the device CLOCK$"},
      {"conin, long", "a project name cannot hold \",\""},
      // The tools would take the names for options or a list of files.
      {"-d", "a project name cannot start with \"-\""},
      {"--help", "a project name cannot start with \"-\""},
      {"@list", "a project name cannot start with \"@\""},
      {"\"-x\"", "a project name cannot start with \"-\""},
      // DOS and the archive readers would spell the names differently.
      {"\xe9t\xe9", "a project name cannot hold a character above 127"},
      {"caf\xc3\xa9", "a project name cannot hold a character above 127"},
      {"-\xe9", "a project name cannot hold a character above 127"},
      {"\xe9,", "a project name cannot hold a character above 127"},
  };
  for (auto [line, fault] : rejected) {
    EXPECT_FALSE(ParseProjectAnswer(line).has_value()) << line;
    EXPECT_EQ(ProjectAnswerFault(line), fault) << line;
  }
}

TEST(AskProjectNameTest, RejectedAnswersAskAgainAndInputEndIsEmpty) {
  testing::FakeConsole device({"a,b", "ok"});
  ConsoleOutput console(device);
  // Passed by reference, so the count lives with the caller: "a,b" makes it 1 and "ok" leaves it
  // there.
  int unusable = 0;
  EXPECT_EQ(AskProjectName(console, unusable), "ok");
  EXPECT_EQ(unusable, 1);
  const std::string prompt = "  Enter project name (max 7 characters)? ";
  EXPECT_EQ(device.Written(), prompt + "a,b\nRedo from start\n" + prompt + "ok\n");
  // Both typed lines are used up, so this call meets the end of the input.
  EXPECT_EQ(AskProjectName(console, unusable), "");
}

// Arguments are joined with one blank. Blanks at the front go, but a blank at the end, a tab, the
// letter case and bytes above 127 stay as typed.
TEST(TypedFileNameTest, JoinsArgumentsAsTyped) {
  EXPECT_EQ(TypedFileName({}), "");
  EXPECT_EQ(TypedFileName({"   "}), "");
  EXPECT_EQ(TypedFileName({" my.def"}), "my.def");
  EXPECT_EQ(TypedFileName({"My"}), "My");
  EXPECT_EQ(TypedFileName({"my", "ep.def "}), "my ep.def ");
  EXPECT_EQ(TypedFileName({"\tx\xe9"}), "\tx\xe9");
}

// Each name is the project name plus one character and an extension, so 7 typed characters fill
// the 8 that DOS allows before the dot. Three names share "ABC!" and are told apart by the
// extension alone.
TEST(DeriveOutputNamesTest, FormsEveryNameFromTheCapitalisedProjectName) {
  OutputNames names = DeriveOutputNames("abc");
  EXPECT_EQ(names.project_name, "ABC");
  EXPECT_EQ(names.launch_script_name, "ABC#.BAT");
  EXPECT_EQ(names.episode_ini_name, "ABC!.INI");
  EXPECT_EQ(names.map_editor_script_name, "ABC$.BAT");
  EXPECT_EQ(names.art_editor_script_name, "ABC!.BAT");
  EXPECT_EQ(names.sound_resource_script_name, "ABC!.RSF");
  EXPECT_EQ(names.reference_file_name, "ABC#.TXT");
  EXPECT_EQ(names.zip_script_name, "ABCZ.BAT");
}

}  // namespace
}  // namespace moldux
