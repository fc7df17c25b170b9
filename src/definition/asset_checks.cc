#include "definition/asset_checks.h"

#include <string>

#include "console/run_failure.h"

namespace moldux {

namespace {

// Opens the file and closes it again at once; nothing is read. Any failure to
// open, a folder of that name included, counts as a missing file.
void CheckPresent(const std::string& name, FileSystem& files) {
  try {
    files.OpenForReading(name).reset();
  } catch (const FileError&) {
    throw RunFailure(" " + name + " not found.");
  }
}

}  // namespace

void CheckAssets(const EpisodeDefinition& definition, FileSystem& files) {
  for (const MapEntry& map : definition.maps) CheckPresent(map.map_file_name + ".MAP", files);
  for (const ArtEntry& art : definition.art) CheckPresent(art.art_file_name + ".ART", files);
  for (const SoundEntry& sound : definition.sounds) CheckPresent(sound.sound_name + ".RAW", files);
}

}  // namespace moldux
