// The check of the [way] section: the finding for a way entry the run
// refuses, the warnings about the route the exits make (maps the player
// cannot reach or cannot leave for the end, exits the ports will not follow)
// and about the episode's settings.
#ifndef MOLDUX_DIAGNOSTICS_ROUTE_CHECK_H_
#define MOLDUX_DIAGNOSTICS_ROUTE_CHECK_H_

#include <string>

#include "definition/way_decoder.h"
#include "diagnostics/definition_check.h"
#include "diagnostics/file_findings.h"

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

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_ROUTE_CHECK_H_
