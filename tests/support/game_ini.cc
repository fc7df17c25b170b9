/*
 * Parses the INI text once, in the constructor, into a map from section to keys and values, and
 * answers later queries from that map alone. Section and key names are lowered both when stored
 * and when looked up, while values keep their letter case. The number and exit queries are layered
 * on Value, so an absent section or key reaches them as an empty optional. The walk along a chain
 * of maps repeats the normal-exit query until it gets nothing or a map it has met.
 */
#include "support/game_ini.h"

#include <cctype>
#include <set>

#include "base/number_forms.h"

namespace moldux::testing {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// As atoi: blanks, an optional sign, then digits up to the first other byte.
int WholeNumber(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  int sign = 1;
  // At most one sign is taken: "-12x" gives -12, while "--5" gives 0 because the second '-' is not
  // a digit.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
  int value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at++] - '0');
  }
  return sign * value;
}

}  // namespace

GameIni::GameIni(const std::string& bytes) {
  // Keys ahead of the first header are stored under this empty name.
  std::string section;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // Either byte ends a line, so a CR LF pair yields one extra empty line, which is skipped
    // below.
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = Trimmed(bytes.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = ToLowerAscii(line.substr(1, line.size() - 2));
      // Creates the section even when no key follows. A header met again goes on filling the same
      // map, where a repeated key takes the later value.
      sections_[section];
      continue;
    }
    // The first '=' splits the line, so "A = b = c" stores "b = c" under "a".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    sections_[section][ToLowerAscii(Trimmed(line.substr(0, equals)))] =
        Trimmed(line.substr(equals + 1));
  }
}

std::optional<std::string> GameIni::Value(const std::string& section,
                                          const std::string& key) const {
  const auto keys = sections_.find(ToLowerAscii(section));
  if (keys == sections_.end()) return std::nullopt;
  const auto value = keys->second.find(ToLowerAscii(key));
  if (value == keys->second.end()) return std::nullopt;
  return value->second;
}

std::optional<int> GameIni::Number(const std::string& section, const std::string& key) const {
  const std::optional<std::string> value = Value(section, key);
  if (!value) return std::nullopt;
  return WholeNumber(*value);
}

std::optional<std::string> GameIni::MapName(int map) const {
  return Value("Episode1", "Map" + std::to_string(map));
}

std::optional<int> GameIni::NormalExit(int map) const {
  const std::optional<std::string> name = MapName(map);
  return name ? Number(*name, "EndingA") : std::nullopt;
}

std::optional<int> GameIni::SecretExit(int map) const {
  const std::optional<std::string> name = MapName(map);
  const std::optional<int> exit = name ? Number(*name, "EndingB") : std::nullopt;
  // Map 1 is also the answer when `map` has no MapN key, so the result is never empty.
  return exit ? exit : 1;
}

std::vector<int> GameIni::WalkNormalExits(int map) const {
  std::vector<int> walked;
  std::set<int> met;
  // insert reports false for a map already walked: exits 1 to 2 and 2 to 1 give {1, 2}. `map`
  // itself is listed even when the INI does not name it.
  for (std::optional<int> at = map; at && met.insert(*at).second; at = NormalExit(*at)) {
    walked.push_back(*at);
  }
  return walked;
}

}  // namespace moldux::testing
