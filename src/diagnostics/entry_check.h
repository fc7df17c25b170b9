// The warnings about a definition's decoded entries: what the game ports
// and the scripts make of them, and what the decoding drops or reads as
// something else (text between a map name and its title, a song that is no
// name, a map listed twice, a separator that was meant as part of a name).
#ifndef MOLDUX_DIAGNOSTICS_ENTRY_CHECK_H_
#define MOLDUX_DIAGNOSTICS_ENTRY_CHECK_H_

#include "definition/entry_decoder.h"
#include "diagnostics/definition_check.h"
#include "diagnostics/definition_fields.h"
#include "diagnostics/file_findings.h"

namespace moldux {

// Adds the warnings for what `progress` says was read and decoded, and the
// name notes of `checked` for the file check. Map entries get one line each,
// joined to the line `judge` has for the map already (see map_warnings).
// `maps_twice` says whether to warn about a map listed twice.
void WarnEntries(CheckedDefinition& checked, const DefinitionFieldJudge& judge,
                 const DefinitionProgress& progress, bool maps_twice, FileFindings& findings);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_ENTRY_CHECK_H_
