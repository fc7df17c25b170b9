// The check of the [way] section: the finding for a way entry the run
// refuses, the warnings about the route the exits make (maps the player
// cannot reach or cannot leave for the end, exits the ports will not follow)
// and about the episode's settings, and the judging of the cutscene files.
#ifndef MOLDUX_DIAGNOSTICS_ROUTE_CHECK_H_
#define MOLDUX_DIAGNOSTICS_ROUTE_CHECK_H_

#include <optional>
#include <string>

#include "definition/asset_checks.h"
#include "definition/way_decoder.h"
#include "diagnostics/definition_check.h"
#include "diagnostics/file_findings.h"
#include "platform/file_system.h"

namespace moldux {

// Adds the error for `failure`, the run's first error, at its way entry,
// worded from its reason and the words of the entry, then `origin_note`
// (how the entry came about) when it is not empty.
void ReportWayFailure(const WayFailure& failure, const CheckedDefinition& checked,
                      const std::string& origin_note, FileFindings& findings);

// The warnings about a decoded [way] section, each at the line it is about:
// a map the player cannot reach from map 1 or from which no path of exits
// leads to the end of the episode (at its map entry); an exit to a map the
// ports do not hold, a secret exit given as "end" (the ports cannot end an
// episode by it) and BloodBathOnly on the only episode (at the way entry).
// Nothing for a definition without way entries, whose maps lead one to the
// next.
void WarnRoute(const CheckedDefinition& checked, FileFindings& findings);

// Why the contents of a cutscene file will not play, or nothing: a video
// must start as a Smacker file (SMK2 or SMK4), a sound as a WAV file (RIFF,
// then WAVE). Reads the start of `file`; FileError passes through.
std::optional<std::string> JudgeCutscene(const AssetFile& asset, InputFile& file);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_ROUTE_CHECK_H_
