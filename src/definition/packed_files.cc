#include "definition/packed_files.h"

namespace moldux {

std::vector<std::string> PackedFileNames(const EpisodeDefinition& definition,
                                         const OutputNames& names) {
  std::vector<std::string> packed = {names.episode_ini_name, names.launch_script_name};
  for (const SoundEntry& sound : definition.sounds) packed.push_back(sound.sound_name + ".RAW");
  for (const ArtEntry& art : definition.art) packed.push_back(art.art_file_name + ".ART");
  for (const MapEntry& map : definition.maps) packed.push_back(map.map_file_name + ".MAP");
  packed.push_back(names.sound_resource_script_name);
  return packed;
}

}  // namespace moldux
