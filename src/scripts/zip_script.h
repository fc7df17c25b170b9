// The batch script that packs the project: one PKZIP call per file into an
// archive named after the project, then a closing message.
#ifndef MOLDUX_SCRIPTS_ZIP_SCRIPT_H_
#define MOLDUX_SCRIPTS_ZIP_SCRIPT_H_

#include <string>
#include <vector>

#include "definition/episode_definition.h"
#include "driver/output_names.h"
#include "platform/file_system.h"

namespace moldux {

// The files the zip script packs, in its order: the episode INI, the launch
// script, every sound, art and map file (definition order, extension added),
// the sound resource script (also when the run wrote none).
std::vector<std::string> ZipScriptFileNames(const EpisodeDefinition& definition,
                                            const OutputNames& names);

// Writes the zip script: the episode INI, the launch script, every sound,
// art and map file, the sound resource script, then the closing block.
// Throws FileError when it cannot be created or written.
void WriteZipScript(const EpisodeDefinition& definition, const OutputNames& names,
                    FileSystem& files);

}  // namespace moldux

#endif  // MOLDUX_SCRIPTS_ZIP_SCRIPT_H_
