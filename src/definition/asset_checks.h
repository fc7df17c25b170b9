// Makes sure the files an episode names are in the folder before anything is
// written: every map file, then every art file, then every sound file.
#ifndef MOLDUX_DEFINITION_ASSET_CHECKS_H_
#define MOLDUX_DEFINITION_ASSET_CHECKS_H_

#include "definition/episode_definition.h"
#include "platform/file_system.h"

namespace moldux {

// Opens and closes NAME.MAP for every map, NAME.ART for every art entry and
// NAME.RAW for every sound, in that order. The first that does not open as a
// file throws RunFailure(" NAME.EXT not found.").
void CheckAssets(const EpisodeDefinition& definition, FileSystem& files);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_ASSET_CHECKS_H_
