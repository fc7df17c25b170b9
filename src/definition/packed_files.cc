/*
 * Both lists are gathered by walking the definition in its own order, with no check for duplicates
 * or for whether a file exists.
 */
#include "definition/packed_files.h"

#include <utility>

namespace moldux {

std::vector<std::string> PackedFileNames(const EpisodeDefinition& definition,
                                         const OutputNames& names) {
  std::vector<std::string> packed = {names.episode_ini_name, names.launch_script_name};
  for (const SoundEntry& sound : definition.sounds) packed.push_back(sound.sound_name + ".RAW");
  for (const ArtEntry& art : definition.art) packed.push_back(art.art_file_name + ".ART");
  for (const MapEntry& map : definition.maps) packed.push_back(map.map_file_name + ".MAP");
  packed.push_back(names.sound_resource_script_name);
  // The returned vector lives until the loop ends, so its strings can be moved out instead of
  // copied.
  for (std::string& name : CutsceneFileNames(definition)) packed.push_back(std::move(name));
  return packed;
}

std::vector<std::string> CutsceneFileNames(const EpisodeDefinition& definition) {
  std::vector<std::string> names;
  for (const WayEntry& entry : definition.way) {
    // Other kinds of entry add nothing; an opening and a closing that share a cutscene list its
    // two files twice.
    if (entry.kind != WayEntry::Kind::kOpening && entry.kind != WayEntry::Kind::kClosing) continue;
    names.push_back(VideoFileName(entry.cutscene));
    names.push_back(SoundFileName(entry.cutscene));
  }
  return names;
}

}  // namespace moldux
