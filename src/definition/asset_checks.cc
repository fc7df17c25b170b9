/*
 * Lists the files an episode needs and tries to open each in turn. AssetFiles derives the names
 * from the definition without touching a file; CheckAssets walks that list through CheckPresent,
 * which turns a FileError into the RunFailure that ends the walk. The order of the list therefore
 * decides which missing file is reported.
 */
#include "definition/asset_checks.h"

#include <string>

#include "base/run_failure.h"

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

std::vector<AssetFile> AssetFiles(const EpisodeDefinition& definition) {
  std::vector<AssetFile> assets;
  // A lower bound: each opening or closing entry adds two more files below.
  assets.reserve(definition.maps.size() + definition.art.size() + definition.sounds.size());
  for (std::size_t i = 0; i < definition.maps.size(); ++i) {
    assets.push_back({AssetFile::Kind::kMap, i, definition.maps[i].map_file_name + ".MAP"});
  }
  for (std::size_t i = 0; i < definition.art.size(); ++i) {
    assets.push_back({AssetFile::Kind::kArt, i, definition.art[i].art_file_name + ".ART"});
  }
  for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
    assets.push_back({AssetFile::Kind::kSound, i, definition.sounds[i].sound_name + ".RAW"});
  }
  for (std::size_t i = 0; i < definition.way.size(); ++i) {
    const WayEntry& entry = definition.way[i];
    // Skipped entries still count in i, so entry_index stays the position in definition.way, and
    // both files of a cutscene share it.
    if (entry.kind != WayEntry::Kind::kOpening && entry.kind != WayEntry::Kind::kClosing) continue;
    assets.push_back({AssetFile::Kind::kCutscene, i, VideoFileName(entry.cutscene)});
    assets.push_back({AssetFile::Kind::kCutscene, i, SoundFileName(entry.cutscene)});
  }
  return assets;
}

void CheckAssets(const EpisodeDefinition& definition, FileSystem& files) {
  for (const AssetFile& asset : AssetFiles(definition)) CheckPresent(asset.name, files);
}

}  // namespace moldux
