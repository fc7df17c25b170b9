// Makes sure the files an episode names are in the folder before anything is
// written: every map file, then every art file, every sound file, and the
// cutscene files.
#ifndef MOLDUX_DEFINITION_ASSET_CHECKS_H_
#define MOLDUX_DEFINITION_ASSET_CHECKS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "definition/episode_definition.h"
#include "platform/file_system.h"

namespace moldux {

// One file the presence checks look for.
struct AssetFile {
  enum class Kind { kMap, kArt, kSound, kCutscene };
  Kind kind;
  std::size_t entry_index;  // in the list of its kind (the way list for a cutscene), from 0
  std::string name;         // NAME.MAP, NAME.ART, NAME.RAW, or NAME.SMK and NAME.WAV
};

// The files CheckAssets looks for, in its order: NAME.MAP for every map,
// NAME.ART for every art entry, NAME.RAW for every sound, then the video and
// the sound of each way entry that gives a cutscene.
std::vector<AssetFile> AssetFiles(const EpisodeDefinition& definition);

// Opens and closes each file of AssetFiles in order; nothing is read. The
// first that does not open as a file throws RunFailure(" NAME.EXT not found.").
void CheckAssets(const EpisodeDefinition& definition, FileSystem& files);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_ASSET_CHECKS_H_
