// --check: the whole episode judged without asking or writing anything. The
// definition is read as a run reads it, then every quote file and every
// asset file it names, and each finding is reported in the compiler form.
#ifndef MOLDUX_DIAGNOSTICS_EPISODE_CHECK_H_
#define MOLDUX_DIAGNOSTICS_EPISODE_CHECK_H_

#include <string>
#include <vector>

#include "definition/text_case.h"
#include "diagnostics/finding.h"
#include "platform/file_system.h"

namespace moldux {

// Checks the episode of the definition file `definition_name` (the name a
// run would open) and returns its findings: those of the definition first,
// by line (at most one error of its own: the one a run would stop at; then a
// missing file is an error at the entry that names it), then those of each
// map's quote file in map order, then those of the map, art and sound files
// in the order the run checks them. The definition's findings show
// `shown_name`, the others the name the folder holds the file by. Last, when
// `text_case` lowers the texts the game shows and a title, author or
// message as written holds a capital letter, a note that says so. Reads
// files only; never writes, deletes or asks.
std::vector<Finding> CheckEpisode(const std::string& definition_name, const std::string& shown_name,
                                  FileSystem& files, TextCase text_case = TextCase::kLowered);

// The report of `findings`: one line per finding (the note among them),
// then the count line.
std::string CheckReport(const std::vector<Finding>& findings);

// The exit status of a check: 1 when a finding is an error, 0 otherwise.
int CheckStatus(const std::vector<Finding>& findings);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_EPISODE_CHECK_H_
