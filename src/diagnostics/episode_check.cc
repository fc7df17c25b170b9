/*
 * Runs the checks of an episode in stages and merges their findings into one list. The decoded
 * definition steers the later stages: its map names lead to the quote files, and the asset check
 * takes it whole. Each stage collects separately, so the order of the result is set at the end and
 * not by when something was found. CheckReport and CheckStatus then turn that list into text and
 * an exit status.
 */
#include "diagnostics/episode_check.h"

#include <cstddef>
#include <iterator>
#include <set>

#include "base/number_forms.h"
#include "diagnostics/asset_check.h"
#include "diagnostics/definition_check.h"
#include "diagnostics/file_findings.h"
#include "diagnostics/quote_check.h"

namespace moldux {

std::vector<Finding> CheckEpisode(const std::string& definition_name, const std::string& shown_name,
                                  FileSystem& files, TextCase text_case) {
  FileFindings definition_findings(definition_name, shown_name);
  const CheckedDefinition checked = CheckDefinition(definition_name, files, definition_findings);
  bool capitals = checked.capitals;

  std::vector<Finding> quote_findings;
  if (checked.map_names_decoded) {
    std::set<std::string> read;  // two maps of one name share their quote file
    for (const MapEntry& map : checked.definition.maps) {
      if (map.map_file_name.empty()) continue;  // no name, so no quote file of its own
      const std::string name = map.map_file_name + ".QUO";
      // Compared in upper case, so names differing only in letter case are read once.
      if (!read.insert(ToUpperAscii(name)).second) continue;
      FileFindings findings(name, files.NameInFolder(name));
      // The call must stay left of the ||. The other way round, it would be skipped once capitals
      // were found, and the remaining quote files would go unchecked.
      capitals = CheckQuoteFile(files, name, findings).capitals || capitals;
      findings.MoveTo(files, quote_findings);
    }
  }
  std::vector<Finding> asset_findings;
  FileFindings later_missing(definition_name, shown_name);
  CheckAssetFiles(checked, files, definition_findings, later_missing, asset_findings);

  // Definition findings are moved out only now, because the asset check may still add to them.
  // `later_missing` is sorted on its own and so stays behind them.
  std::vector<Finding> findings;
  definition_findings.MoveTo(files, findings);
  later_missing.MoveTo(files, findings);
  for (std::vector<Finding>* later : {&quote_findings, &asset_findings}) {
    findings.insert(findings.end(), std::make_move_iterator(later->begin()),
                    std::make_move_iterator(later->end()));
  }
  if (capitals && text_case == TextCase::kLowered) {
    findings.push_back({"", 0, Severity::kNote,
                        "titles, authors and messages are written in lower case; --keep-case "
                        "keeps them as written"});
  }
  return findings;
}

std::string CheckReport(const std::vector<Finding>& findings) {
  std::string report;
  std::size_t size = 0;
  // The 32 is a rough allowance for the rest of each line; a wrong guess costs a reallocation, not
  // text.
  for (const Finding& finding : findings) size += finding.file.size() + finding.message.size() + 32;
  report.reserve(size);
  for (const Finding& finding : findings) report += FormatFinding(finding);
  report += CountLine(findings);
  return report;
}

int CheckStatus(const std::vector<Finding>& findings) { return HasError(findings) ? 1 : 0; }

}  // namespace moldux
