// The DOS batch scripts with which the author plays or edits the episode:
// each swaps the custom art in under Blood's TILES names, starts Blood,
// MAPEDIT or EDITART, and puts the stock files back afterwards.
#ifndef MOLDUX_SCRIPTS_LAUNCH_SCRIPTS_H_
#define MOLDUX_SCRIPTS_LAUNCH_SCRIPTS_H_

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// Writes the launch script: art swap, BARF with the sound resource script
// (with sounds), BLOOD -INI with the episode INI, swap back, sound restore.
// Throws FileError when it cannot be created or written.
void WriteLaunchScript(const EpisodeDefinition& definition, const OutputNames& names,
                       FileSystem& files, Clock& clock);

// Writes the map editor script: as the launch script, but it starts MAPEDIT
// on the first map.
void WriteMapEditorScript(const EpisodeDefinition& definition, const OutputNames& names,
                          FileSystem& files, Clock& clock);

// Writes the art editor script around EDITART, without sound lines; does
// nothing at all when there is no art entry.
void WriteArtEditorScript(const EpisodeDefinition& definition, const OutputNames& names,
                          FileSystem& files, Clock& clock);

}  // namespace moldux

#endif  // MOLDUX_SCRIPTS_LAUNCH_SCRIPTS_H_
