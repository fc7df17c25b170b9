// The check of the definition file: read and decoded by the run's own code,
// so that the first error found is the one a run would stop at, with the
// warnings about what the game ports and the scripts will make of it, and
// about every piece of the author's text that the reading cuts, drops,
// replaces or reads as something else.
#ifndef MOLDUX_DIAGNOSTICS_DEFINITION_CHECK_H_
#define MOLDUX_DIAGNOSTICS_DEFINITION_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "definition/asset_checks.h"
#include "definition/episode_definition.h"
#include "diagnostics/file_findings.h"
#include "platform/file_system.h"

namespace moldux {

// The maps per episode each game port holds, which the warnings about map
// entries and exits name: BloodGDX 15; the original game, Raze and NBlood
// without its extensions 16; NBlood 64 in its default build.
inline constexpr std::size_t kMapsBloodGdxHolds = 15;
inline constexpr std::size_t kMapsMostPortsHold = 16;
inline constexpr std::size_t kMapsNBloodHolds = 64;

// Something about the name of an entry that the file check words: with the
// error when the file is missing, as a warning of its own when it is there
// (or not looked for, after an error).
struct NameNote {
  AssetFile::Kind kind;
  std::size_t entry_index;
  std::string text;  // a clause, e.g. "the map entry has no blank, ..."
};

// What the definition check leaves for the checks of the files it names.
struct CheckedDefinition {
  EpisodeDefinition definition;
  // What the run's decoding finished before its first error (all of it when
  // there is none): the map file names, the art, the sound and the way
  // entries. Only these are judged further.
  bool map_names_decoded = false;
  bool art_decoded = false;
  bool sounds_decoded = false;
  bool way_decoded = false;
  // Whether the definition itself has an error, where a run stops before it
  // looks for the files the definition names.
  bool has_error = false;
  // Where each entry's field starts in the file, per list.
  std::vector<std::uint64_t> map_offsets;
  std::vector<std::uint64_t> art_offsets;
  std::vector<std::uint64_t> sound_offsets;
  std::vector<std::uint64_t> way_offsets;
  std::vector<NameNote> name_notes;
  // The definition lies in another folder than the current one, where the
  // run looks for the files it names.
  bool read_from_elsewhere = false;
  // The episode title or a map title as written holds a capital letter,
  // which the run writes in lower case.
  bool capitals = false;
};

// Reads the definition `name` as a run does and adds to `findings` the first
// error a run would report, if any, and the warnings about what was read:
// text the reading cuts, drops, replaces or reads as another kind (see
// README, "Checking an episode"), fields that look like tags and are not,
// maps beyond what the ports read, a map listed twice, art entries that
// replace the same TILES file, sound entries that share a number or a file
// or have a number that is not five digits, and a missing episode title.
// Asks nothing and writes nothing.
CheckedDefinition CheckDefinition(const std::string& name, FileSystem& files,
                                  FileFindings& findings);

// Whether the definition file `name` (as a run opens it) lies outside the
// current folder: it has a folder part other than "." alone.
bool DefinitionElsewhere(const std::string& name);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_DEFINITION_CHECK_H_
