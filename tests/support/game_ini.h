// A small reader of an episode INI that follows the rules the game's ports
// read it by: sections and keys without regard to letter case, values
// trimmed, whole numbers read from the start of a value as C's atoi reads
// them, and a map's exits followed the way the player takes them.
#ifndef MOLDUX_TESTS_SUPPORT_GAME_INI_H_
#define MOLDUX_TESTS_SUPPORT_GAME_INI_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace moldux::testing {

class GameIni {
 public:
  // Reads the INI from its bytes: "[Section]" lines, "Key = Value" lines,
  // and comments from ";" at the start of a line.
  explicit GameIni(const std::string& bytes);

  // The value of `key` in `section`, trimmed, or nothing when either is not there.
  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  // The value read as a whole number (blanks, then an optional sign and
  // digits; 0 without digits), or nothing when the key is not there.
  std::optional<int> Number(const std::string& section, const std::string& key) const;

  // The map file name of map `map` (from 1) of episode 1, from its MapN key.
  std::optional<std::string> MapName(int map) const;
  // Where the normal exit (EndingA) or the secret exit (EndingB) of map `map`
  // leads: a map number, or nothing when a missing EndingA ends the episode.
  // A missing EndingB goes on with map 1 (of the next episode, and an INI of
  // one episode is its own next), as NBlood and BloodGDX do.
  std::optional<int> NormalExit(int map) const;
  std::optional<int> SecretExit(int map) const;
  // The maps the player walks from `map` by normal exits to the end of the
  // episode, `map` first; it stops at a map met before, so a loop ends.
  std::vector<int> WalkNormalExits(int map) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;  // lower-case names
};

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_GAME_INI_H_
