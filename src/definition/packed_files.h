// The files an episode is passed on with: what the zip script packs with
// PKZIP and the episode archive holds, in one list so that both pack the
// same files in the same order.
#ifndef MOLDUX_DEFINITION_PACKED_FILES_H_
#define MOLDUX_DEFINITION_PACKED_FILES_H_

#include <string>
#include <vector>

#include "definition/episode_definition.h"
#include "definition/output_names.h"

namespace moldux {

// The packed files in order: the episode INI, the launch script, every
// sound, art and map file (definition order, extension added), the sound
// resource script (also when the run wrote none), the cutscene files. A name
// may repeat.
std::vector<std::string> PackedFileNames(const EpisodeDefinition& definition,
                                         const OutputNames& names);

// The cutscene files in the order of the way entries that give them: each
// video (NAME.SMK), then its sound (NAME.WAV). A name may repeat.
std::vector<std::string> CutsceneFileNames(const EpisodeDefinition& definition);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_PACKED_FILES_H_
