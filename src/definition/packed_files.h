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
// resource script (also when the run wrote none). A name may repeat.
std::vector<std::string> PackedFileNames(const EpisodeDefinition& definition,
                                         const OutputNames& names);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_PACKED_FILES_H_
