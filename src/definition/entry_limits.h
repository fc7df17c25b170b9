// The limits of a definition: how many entries a list holds and how long
// each text may be. The reader and the decoder refuse what goes beyond them,
// and the check words its findings with the same numbers.
#ifndef MOLDUX_DEFINITION_ENTRY_LIMITS_H_
#define MOLDUX_DEFINITION_ENTRY_LIMITS_H_

#include <cstddef>

namespace moldux {

// Each list ([map], [art], [snd]) holds at most this many entries.
inline constexpr std::size_t kMaxEntriesPerList = 26;

// The [way] section: each map has at most an exit, a secret exit and a CD
// track, and the episode an opening, a closing and its BloodBath mark, so a
// longer list must repeat or name what is not there.
inline constexpr std::size_t kMaxWayEntries = 3 * kMaxEntriesPerList + 3;

// The CD tracks a map may play.
inline constexpr int kLowestTrack = 1;
inline constexpr int kHighestTrack = 99;

// The episode title and each map title, in characters.
inline constexpr std::size_t kMaxEpisodeTitleLength = 25;
inline constexpr std::size_t kMaxMapTitleLength = 25;

// A map file name (without its extension) and a song name.
inline constexpr std::size_t kMaxFileNameLength = 8;
inline constexpr std::size_t kMaxSongLength = 8;

// A whole art entry: three characters of the TILES number, a separator and
// the art file name.
inline constexpr std::size_t kMaxArtEntryLength = 12;
inline constexpr std::size_t kTilesSuffixLength = 3;

// A whole sound entry: the sound number, a separator and the sound file name.
inline constexpr std::size_t kMaxSoundEntryLength = 14;
inline constexpr std::size_t kSoundNumberLength = 5;

// The lowest number a custom sound may take.
inline constexpr double kLowestSoundNumber = 12000;

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_ENTRY_LIMITS_H_
