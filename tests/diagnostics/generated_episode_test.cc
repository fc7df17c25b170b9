// The rule that nothing the author wrote changes without a finding, over
// generated episodes (tests/support/episode_generator.h): where the check is
// silent the INI holds every title, author and message whole, and every map
// has its own section; an episode written as meant gets no finding. The fuzz
// target generated_episode_fuzzer checks the same over its own choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/episode_generator.h"

namespace moldux {
namespace {

using testing::Choices;
using testing::GeneratedEpisode;

TEST(GeneratedEpisodeTest, NothingChangesWithoutAFinding) {
  int written_as_meant = 0;
  int written_otherwise = 0;
  int silent_otherwise = 0;  // written otherwise, and the check found nothing
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    Choices choices(seed);
    const GeneratedEpisode episode = GenerateEpisode(choices);
    (episode.written_as_meant ? written_as_meant : written_otherwise) += 1;
    std::string files;
    for (const auto& [name, bytes] : episode.files) {
      if (name == "EP.DEF" || name.ends_with(".QUO")) files += "== " + name + "\n" + bytes + "\n";
    }
    bool silent = false;
    EXPECT_EQ(JudgeGeneratedEpisode(episode, &silent), "") << "seed " << seed << "\n" << files;
    if (silent && !episode.written_as_meant) ++silent_otherwise;
  }
  // Both kinds of episode come up often enough to mean something.
  EXPECT_GT(written_as_meant, 300);
  EXPECT_GT(written_otherwise, 300);
  std::printf("%d written as meant, %d otherwise, of which %d without a finding\n",
              written_as_meant, written_otherwise, silent_otherwise);
}

}  // namespace
}  // namespace moldux
