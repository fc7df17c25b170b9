// The reference sheet for the author: a banner, the sound durations table,
// the table of the episode's exits, and then, appended while the episode INI
// is written, one quote block per map with a quote file. It stays open until
// the run ends.
#ifndef MOLDUX_SCRIPTS_REFERENCE_FILE_H_
#define MOLDUX_SCRIPTS_REFERENCE_FILE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "output/file_text_output.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// The duration of a sound in tenths of a second: its byte length over 2205
// (the raw data plays 22050 bytes a second), rounded.
std::int64_t SoundDuration(std::uint64_t byte_length);

// Whether the run keeps the reference file: when it holds more than its
// banner, that is with sounds, way entries or a quote file read.
bool KeepsReferenceFile(const EpisodeDefinition& definition, int quote_files);

// Creates the reference file with its banner and, with sounds, the durations
// table from `sound_lengths` (the byte length of each sound, in sound order,
// as the sound resource script measured them), with way entries the table
// of each map's exits, and returns it open. Throws FileError when it cannot
// be created.
std::unique_ptr<FileTextOutput> OpenReferenceFile(const EpisodeDefinition& definition,
                                                  const std::vector<std::uint64_t>& sound_lengths,
                                                  const OutputNames& names, FileSystem& files,
                                                  Clock& clock);

}  // namespace moldux

#endif  // MOLDUX_SCRIPTS_REFERENCE_FILE_H_
