// The episode archive: the ZIP file that the zip script would make with
// PKZIP, written by MOLDUX itself, so that an episode can be passed on where
// no PKZIP runs.
#ifndef MOLDUX_ARCHIVE_EPISODE_ARCHIVE_H_
#define MOLDUX_ARCHIVE_EPISODE_ARCHIVE_H_

#include <string>
#include <vector>

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// The members of the archive in order: the files of the zip script under its
// names, each once (a name the zip script repeats would only be packed again
// over itself), and the sound resource script only with sound entries, when
// the run has written it.
std::vector<std::string> EpisodeArchiveMembers(const EpisodeDefinition& definition,
                                               const OutputNames& names);

// Writes the archive named `names.archive_name`: every member read from the
// folder as it is now, each stamped with the clock's reading. The archive
// takes its name only when complete; on any failure an earlier archive stays
// as it was. Throws FileError naming the file that could not be opened, read
// or written, and ArchiveTooLarge (naming the archive) when the archive would
// not fit a ZIP file.
void WriteEpisodeArchive(const EpisodeDefinition& definition, const OutputNames& names,
                         FileSystem& files, Clock& clock);

}  // namespace moldux

#endif  // MOLDUX_ARCHIVE_EPISODE_ARCHIVE_H_
