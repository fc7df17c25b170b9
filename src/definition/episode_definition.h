// What a definition file says about an episode, once read and decoded: the
// title and the map, art and sound entries in file order. Filled by the
// definition reader and the entry decoder; read-only afterwards: what the
// writers measure and count goes to the run state instead.
#ifndef MOLDUX_DEFINITION_EPISODE_DEFINITION_H_
#define MOLDUX_DEFINITION_EPISODE_DEFINITION_H_

#include <string>
#include <vector>

namespace moldux {

struct MapEntry {
  std::string entry_text;     // lower case, as read
  std::string written_text;   // as written; kept only with TextCase::kAsWritten, else empty
  std::string map_file_name;  // upper case, no extension, at most 8 characters
  std::string title;          // in the case of written_text when kept, else lower case;
                              // at most 25 characters, may be empty
  std::string song;           // lower case, at most 8 characters, may be empty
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

struct EpisodeDefinition {
  std::string episode_title;  // lower case (as written with TextCase::kAsWritten),
                              // at most 25 characters, may be empty
  std::vector<MapEntry> maps;
  std::vector<ArtEntry> art;
  std::vector<SoundEntry> sounds;
};

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_EPISODE_DEFINITION_H_
