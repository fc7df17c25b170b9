// The script for Blood's resource archiver that adds the custom sounds to
// SOUNDS.RFF, written together with the measurement of each sound file.
#ifndef MOLDUX_SCRIPTS_SOUND_RESOURCE_SCRIPT_H_
#define MOLDUX_SCRIPTS_SOUND_RESOURCE_SCRIPT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "platform/file_system.h"

namespace moldux {

// The DATA statement that makes `sound` the sound numbered `number`:
// DATA "NAME.SFX" as NUMBER: 150, 0x10000, 0x0, 5, -1, "NAME"; with `number`
// written as given. The resource line holds it after the RESOURCE statement.
std::string SoundDataStatement(const SoundEntry& sound, std::string_view number);

// Writes a resource line and an empty line per sound and returns the byte
// length of each sound's .RAW file, in sound order. Does nothing at all
// without sound entries (and returns no lengths). Throws FileError when the
// script cannot be written or a sound file can no longer be opened.
std::vector<std::uint64_t> WriteSoundResourceScript(const EpisodeDefinition& definition,
                                                    const OutputNames& names, FileSystem& files);

}  // namespace moldux

#endif  // MOLDUX_SCRIPTS_SOUND_RESOURCE_SCRIPT_H_
