// The episode INI that Blood loads: the episode with its title and map list,
// then a section per map with its title, music, the map that follows it, and
// the author and messages of its quote file.
#ifndef MOLDUX_EPISODE_EPISODE_INI_H_
#define MOLDUX_EPISODE_EPISODE_INI_H_

#include "console/text_output.h"
#include "definition/episode_definition.h"
#include "definition/text_case.h"
#include "driver/output_names.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// Creates and writes the episode INI. Each map's quote file, when there is
// one, adds its lines to the map's section and its quote block to the
// reference output, and is counted in definition.quote_files_processed;
// `text_case` says in which case its author and messages are written.
// Throws FileError when the INI cannot be created or written.
void WriteEpisodeIni(EpisodeDefinition& definition, const OutputNames& names,
                     TextOutput& reference_output, FileSystem& files, Clock& clock,
                     TextCase text_case = TextCase::kLowered);

}  // namespace moldux

#endif  // MOLDUX_EPISODE_EPISODE_INI_H_
