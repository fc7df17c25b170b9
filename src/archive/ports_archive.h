// The archive for the game ports: the episode as an add-on that Raze and
// BloodGDX load from the zip itself, never unpacked. Beside the INI and the
// maps it holds the custom art under the TILES names the ports look for and
// the custom sounds with a sound script under the extension they read,
// `.RFS`, made in memory: no loose file of it is left in the folder.
#ifndef MOLDUX_ARCHIVE_PORTS_ARCHIVE_H_
#define MOLDUX_ARCHIVE_PORTS_ARCHIVE_H_

#include <string>
#include <vector>

#include "definition/episode_definition.h"
#include "definition/output_names.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// The archive's name: the project name and "@.ZIP".
std::string PortsArchiveName(const OutputNames& names);

// The name of the sound script inside it: the project name and "!.RFS".
std::string PortsSoundScriptName(const OutputNames& names);

// One member of the archive: its name there, and where its bytes come from.
struct PortsArchiveMember {
  enum class Source {
    kFile,           // the folder's file `file`, which must be there
    kFileIfPresent,  // the folder's file `file`, left out when it cannot be opened
    kSoundScript,    // PortsSoundScript, made in memory
  };
  std::string name;  // upper case, as the ports look it up
  std::string file;  // empty for the sound script
  Source source = Source::kFile;

  bool operator==(const PortsArchiveMember&) const = default;
};

// The members in order: the episode INI; each map file; each art file under
// its entry's TILES name (of two entries with one TILES name only the first
// is packed, and an art file only under the first TILES name it takes, as
// the DOS scripts' renames leave it); each sound file; each map's song
// without a folder part or a drive as SONG.MID, when the folder holds it; the
// cutscene files (CutsceneFileNames); the sound script when there are
// sounds. A name is packed once.
std::vector<PortsArchiveMember> PortsArchiveMembers(const EpisodeDefinition& definition,
                                                    const OutputNames& names);

// The largest sound number written into the sound script: what a 32-bit
// signed number holds, so that a port reading it into one cannot overflow.
inline constexpr double kLargestPortsSoundNumber = 2147483647;

// Throws RunFailure, naming the first sound entry whose number value is not
// a whole number up to kLargestPortsSoundNumber: the sound script can give
// it no plain digits that every port reads as that number.
void CheckPortsSoundNumbers(const EpisodeDefinition& definition);

// The sound script: per sound entry, in order, its DATA statement (the
// numbers of the sound resource script) alone on its line with CR LF, the
// sound number as the plain digits of its value (1.2e4 becomes 12000).
// Throws as CheckPortsSoundNumbers.
std::string PortsSoundScript(const EpisodeDefinition& definition);

// Writes the archive named PortsArchiveName like the episode archive: each
// member read from the folder as it is now, every one stamped with the
// clock's reading, the archive taking its name only when complete, an
// earlier archive kept on any failure. Throws RunFailure as
// CheckPortsSoundNumbers (before the archive is begun), FileError naming the
// file that could not be opened, read or written, and ArchiveTooLarge
// (naming the archive) when it would not fit a ZIP file.
void WritePortsArchive(const EpisodeDefinition& definition, const OutputNames& names,
                       FileSystem& files, Clock& clock);

}  // namespace moldux

#endif  // MOLDUX_ARCHIVE_PORTS_ARCHIVE_H_
