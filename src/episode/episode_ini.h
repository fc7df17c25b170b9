// The episode INI that Blood loads: the episode with its title, map list and
// cutscenes, then a section per map with its title, music, the maps its
// exits lead to, its CD track, and the author and messages of its quote
// file.
#ifndef MOLDUX_EPISODE_EPISODE_INI_H_
#define MOLDUX_EPISODE_EPISODE_INI_H_

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "definition/text_case.h"
#include "output/text_output.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// Creates and writes the episode INI. Each map's quote file, when there is
// one, adds its lines to the map's section and its quote block to the
// reference output, and is counted in `quote_files` as soon as its block is
// begun, so that the count also stands when a write fails (FileError,
// thrown when the INI cannot be created or written). `text_case` says in
// which case its author and messages are written.
void WriteEpisodeIni(const EpisodeDefinition& definition, const OutputNames& names,
                     TextOutput& reference_output, FileSystem& files, Clock& clock,
                     int& quote_files, TextCase text_case = TextCase::kLowered);

}  // namespace moldux

#endif  // MOLDUX_EPISODE_EPISODE_INI_H_
