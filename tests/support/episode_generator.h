// Generated episodes for the rule that nothing the author wrote changes
// without a finding: an episode as its author means it (titles, maps,
// authors, messages), written out as a definition and quote files in the
// forms the README gives or in the forms that go wrong (commas in comments
// and titles, TABs, one-digit numbers, quotes after numbers, text after tags,
// maps listed twice...), with every file the run looks for in the folder.
// A test draws the choices from a seed, the fuzz target from its input.
#ifndef MOLDUX_TESTS_SUPPORT_EPISODE_GENERATOR_H_
#define MOLDUX_TESTS_SUPPORT_EPISODE_GENERATOR_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moldux::testing {

// The choices a generator makes, from bytes (each byte one choice, 0 once
// they run out) or from a seed.
class Choices {
 public:
  explicit Choices(std::string_view bytes) : bytes_(bytes) {}
  explicit Choices(std::uint32_t seed) : seeded_(true), state_(seed * 2654435761u + 1) {}

  // A number from 0 to n - 1.
  std::size_t Below(std::size_t n);
  // True once in `n` times.
  bool OneIn(std::size_t n) { return Below(n) == 0; }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
  bool seeded_ = false;
  std::uint64_t state_ = 0;
};

struct MessageIntent {
  int number;
  std::string text;
};

struct MapIntent {
  std::string name;  // the map file name, lower case
  std::string title;
  std::string song;
  std::optional<std::string> author;
  std::vector<MessageIntent> messages;
  bool has_quote_file = false;
};

struct GeneratedEpisode {
  std::optional<std::string> title;
  std::vector<MapIntent> maps;
  // The files of the folder by name: EP.DEF, the quote files, and every map,
  // art and sound file a run may look for.
  std::map<std::string, std::string> files;
  // Every text the author means can be written in the file formats, and was
  // written in the form the README gives: the check must find nothing.
  bool written_as_meant = true;
};

// An episode of 1 to 16 maps with its files.
GeneratedEpisode GenerateEpisode(Choices& choices);

// The rules for one generated episode: when --check reports no error and no
// warning, the run succeeds and its INI holds the episode title, each map's
// title (and song) in a section of its own, and each author and message,
// whole and in lower case, under the number meant; and an episode written as
// meant gets no finding at all. Returns what broke, or empty; `silent`, when
// given, learns whether the check found nothing (and the INI was judged).
std::string JudgeGeneratedEpisode(const GeneratedEpisode& episode, bool* silent = nullptr);

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_EPISODE_GENERATOR_H_
