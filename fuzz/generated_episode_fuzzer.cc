// Fuzz target: an episode generated from the input's bytes, one choice per
// byte (tests/support/episode_generator.h): the author's titles, maps,
// authors and messages written out in the forms the README gives or in forms
// that go wrong, with every file the run looks for in the folder.
//
// What must hold (JudgeGeneratedEpisode):
// - where --check reports no error and no warning, the run succeeds, and its
//   INI holds the episode title, each map's title and song in a section of
//   its own, and every author and message whole, in lower case, under the
//   number meant;
// - an episode written as meant, in the README's forms and with texts the
//   formats can hold, gets no error and no warning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "support/episode_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace moldux;
  testing::Choices choices(std::string_view(reinterpret_cast<const char*>(data), size));
  const testing::GeneratedEpisode episode = testing::GenerateEpisode(choices);
  const std::string broken = testing::JudgeGeneratedEpisode(episode);
  if (!broken.empty()) {
    std::string files;
    for (const auto& [name, bytes] : episode.files) {
      if (name == "EP.DEF" || name.ends_with(".QUO"))
        files += "\n== " + name + " " + fuzzing::Shown(bytes);
    }
    FUZZ_REQUIRE(broken.empty(), broken + files);
  }
  return 0;
}
