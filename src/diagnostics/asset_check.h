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

// For every file of the decoded lists, in the run's order (AssetFiles): a
// file that does not open is an error at its entry in `definition_findings`,
// as the run's presence check would report it; a file that opens is read as
// far as its header and warned about, in `findings` under the name the
// folder holds it by, when it is no Blood map of version 6 or 7, has no ART
// header or another tile range than the stock TILES file it replaces (when
// that is in the folder), or is an empty or WAV sound file. A file named
// twice is judged once.
void CheckAssetFiles(const CheckedDefinition& checked, FileSystem& files,
                     FileFindings& definition_findings, std::vector<Finding>& findings);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_ASSET_CHECK_H_
