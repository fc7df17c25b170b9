// The batch script that packs the project: one PKZIP call per file into an
// archive named after the project, then a closing message.
#ifndef MOLDUX_SCRIPTS_ZIP_SCRIPT_H_
#define MOLDUX_SCRIPTS_ZIP_SCRIPT_H_

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "platform/file_system.h"

namespace moldux {

// Writes the zip script: the episode INI, the launch script, every sound,
// art and map file, the sound resource script, then the closing block.
// Throws FileError when it cannot be created or written.
void WriteZipScript(const EpisodeDefinition& definition, const OutputNames& names,
                    FileSystem& files);

}  // namespace moldux

#endif  // MOLDUX_SCRIPTS_ZIP_SCRIPT_H_
