/*
 * Settles which of the packed files go into the ZIP and in what order, then streams each from the
 * folder through a ZipWriter.
 */
#include "archive/episode_archive.h"

#include <memory>
#include <set>

#include "archive/zip_archive.h"
#include "base/number_forms.h"
#include "definition/packed_files.h"

namespace moldux {

std::vector<std::string> EpisodeArchiveMembers(const EpisodeDefinition& definition,
                                               const OutputNames& names) {
  std::vector<std::string> members;
  // Holds upper-case forms, while the result keeps the first spelling: A.MAP, B.MAP, a.map gives
  // A.MAP, B.MAP.
  std::set<std::string> seen;
  for (const std::string& name : PackedFileNames(definition, names)) {
    // Without sounds, a script left by an earlier run would be packed, or a missing one would fail
    // the archive.
    if (name == names.sound_resource_script_name && definition.sounds.empty()) continue;
    // The folder matches names without regard to case: one file, one member.
    if (seen.insert(ToUpperAscii(name)).second) members.push_back(name);
  }
  return members;
}

void WriteEpisodeArchive(const EpisodeDefinition& definition, const OutputNames& names,
                         FileSystem& files, Clock& clock) {
  // The clock is read once, before the archive is created. An exception from the callback skips
  // the commit.
  WriteZipFile(files, names.archive_name, DosTimestampOf(clock.Now()), [&](ZipWriter& zip) {
    for (const std::string& name : EpisodeArchiveMembers(definition, names)) {
      // Released at the end of each pass, so one member's file is open at a time.
      std::unique_ptr<InputFile> input = files.OpenForReading(name);
      zip.Add(name, *input);
    }
  });
}

}  // namespace moldux
