#include "driver/project_name.h"

#include <gtest/gtest.h>

#include "driver/command_tail.h"
#include "driver/output_names.h"
#include "support/fake_console.h"

namespace moldux {
namespace {

TEST(ParseProjectAnswerTest, FollowsTheAnswerRules) {
  const std::pair<const char*, const char*> accepted[] = {
      {"abc", "abc"},
      {"  abc   ", "abc"},
      {"\t\tabc", "abc"},
      {"\"a,b\"", "a,b"},
      {"  \"x y\"  \t", "x y"},
      {"\"open", "open"},
      {"", ""},
      {"    ", ""},
      {"MyEp", "MyEp"},
      {"toolongname", "toolongname"},  // the run, not the parser, refuses length
  };
  for (auto [line, answer] : accepted) {
    std::optional<std::string> parsed = ParseProjectAnswer(line);
    ASSERT_TRUE(parsed.has_value()) << line;
    EXPECT_EQ(*parsed, answer) << line;
  }
  const char* rejected[] = {"a,b", "abc,",  "\"ab\"c", "\"ab\" ,", "a/b",    "..\\x",
                            "c:x", "ab\tc", "abc\t",   "a\x7f",    "\"a/b\""};
  for (const char* line : rejected) EXPECT_FALSE(ParseProjectAnswer(line).has_value()) << line;
}

TEST(AskProjectNameTest, RejectedAnswersAskAgainAndInputEndIsEmpty) {
  testing::FakeConsole device({"a,b", "ok"});
  ConsoleOutput console(device);
  EXPECT_EQ(AskProjectName(console), "ok");
  const std::string prompt = "  Enter project name (max 7 characters)? ";
  EXPECT_EQ(device.Written(), prompt + "a,b\nRedo from start\n" + prompt + "ok\n");
  EXPECT_EQ(AskProjectName(console), "");
}

TEST(DefinitionFileNameTest, JoinsArgumentsAndCapitalises) {
  EXPECT_EQ(DefinitionFileName({}), "");
  EXPECT_EQ(DefinitionFileName({"   "}), "");
  EXPECT_EQ(DefinitionFileName({" my.def"}), "MY.DEF");
  EXPECT_EQ(DefinitionFileName({"my"}), "MY");
  EXPECT_EQ(DefinitionFileName({"my", "ep.def "}), "MY EP.DEF ");
  EXPECT_EQ(DefinitionFileName({"\tx\xe9"}), "\tX\xe9");
}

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
