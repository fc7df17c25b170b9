// The checks of the map, art and sound files a definition names: present,
// as the run demands, and with contents the game can use.
#ifndef MOLDUX_DIAGNOSTICS_ASSET_CHECK_H_
#define MOLDUX_DIAGNOSTICS_ASSET_CHECK_H_

#include <vector>

#include "diagnostics/definition_check.h"
#include "diagnostics/file_findings.h"
#include "diagnostics/finding.h"
#include "platform/file_system.h"

namespace moldux {

// For every file of the decoded lists, in the run's order (AssetFiles): when
// the definition has no error, a file that does not open is an error at its
// entry, as the run's presence check would report it: the first one (the
// run's error) in `definition_findings`, the further ones in `later_missing`.
// After a definition error a missing file is not reported (the run stops
// before it looks). A file that opens is read as far as its header and
// warned about, in `findings` under the name the folder holds it by, when it
// is no Blood map of version 6 or 7, has no ART header or, per entry that
// names it, another tile range than the stock TILES file the entry replaces
// (when that is in the folder), or is an empty or WAV sound file. A file
// named twice is judged once, an entry with an empty name never.
void CheckAssetFiles(const CheckedDefinition& checked, FileSystem& files,
                     FileFindings& definition_findings, FileFindings& later_missing,
                     std::vector<Finding>& findings);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_ASSET_CHECK_H_
