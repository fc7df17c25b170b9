// What a definition file says about an episode, once read and decoded: the
// title and the map, art, sound and way entries in file order, and what the
// way entries settle: each map's exits and CD track, the episode's cutscenes.
// Filled by the definition reader and the entry decoder; read-only
// afterwards: what the writers measure and count goes to the run state
// instead.
#ifndef MOLDUX_DEFINITION_EPISODE_DEFINITION_H_
#define MOLDUX_DEFINITION_EPISODE_DEFINITION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace moldux {

// Where an exit given in the [way] section leads.
struct ExitTarget {
  bool ends_episode = false;  // the word "end": the episode ends there
  std::size_t map_index = 0;  // otherwise the map it leads to, counted from 0
};

struct MapEntry {
  std::string entry_text;     // lower case, as read
  std::string written_text;   // as written; kept only with TextCase::kAsWritten until the
                              // titles are cut from it, else empty
  std::string map_file_name;  // upper case, no extension, at most 8 characters
  std::string title;          // in the case of written_text when kept, else lower case;
                              // at most 25 characters, may be empty
  std::string song;           // lower case, at most 8 characters, may be empty
  // Set by the [way] section; unset, the normal exit leads to the next map
  // (the last map's ends the episode) and the secret exit where the normal
  // one does.
  std::optional<ExitTarget> normal_exit = {};
  std::optional<ExitTarget> secret_exit = {};
  int track = 0;  // the CD track from the [way] section, 1 to 99; 0 for none
};

struct ArtEntry {
  std::string entry_text;       // lower case, at most 12 characters
  std::string art_file_name;    // upper case, no extension
  std::string tiles_file_name;  // "TILES" and the first three characters as read
};

struct SoundEntry {
  std::string entry_text;   // lower case, at most 14 characters
  std::string number_text;  // the first five characters, kept as text
  std::string sound_name;   // upper case, no extension
};

// A video the game shows with its sound: names in upper case, without the
// .SMK and .WAV that MOLDUX adds.
struct Cutscene {
  std::string video_name;
  std::string sound_name;
};

// The file names with their extensions, as the INI and the archives name them.
inline std::string VideoFileName(const Cutscene& cutscene) { return cutscene.video_name + ".SMK"; }
inline std::string SoundFileName(const Cutscene& cutscene) { return cutscene.sound_name + ".WAV"; }

// One entry of the [way] section: its text as read and, once decoded, what
// it says.
struct WayEntry {
  enum class Kind { kExit, kSecretExit, kTrack, kOpening, kClosing, kBloodBathOnly };
  std::string entry_text;     // lower case, as read
  Kind kind = Kind::kExit;    // the rest is set by the decoder
  std::size_t map_index = 0;  // exit, secret exit, track: the map it is about, from 0
  ExitTarget target;          // exit, secret exit: where it leads
  int track = 0;              // track: 1 to 99
  Cutscene cutscene;          // opening, closing
};

struct EpisodeDefinition {
  std::string episode_title;  // lower case (as written with TextCase::kAsWritten),
                              // at most 25 characters, may be empty
  std::vector<MapEntry> maps;
  std::vector<ArtEntry> art;
  std::vector<SoundEntry> sounds;
  std::vector<WayEntry> way = {};
  // Settled by the way entries (the maps' exits and tracks are on MapEntry).
  std::optional<Cutscene> opening = {};  // shown before the first map
  std::optional<Cutscene> closing = {};  // shown after the episode ends
  bool bloodbath_only = false;           // offered only in BloodBath, the multiplayer game
};

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_EPISODE_DEFINITION_H_
