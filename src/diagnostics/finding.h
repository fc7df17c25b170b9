// One finding of a check and the compiler form it is reported in, which
// editors and CI parse: "FILE:LINE: error: MESSAGE", then a count line.
#ifndef MOLDUX_DIAGNOSTICS_FINDING_H_
#define MOLDUX_DIAGNOSTICS_FINDING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moldux {

// A note is no finding: it tells how the run writes what was read, is not
// counted, and never changes the exit status.
enum class Severity { kError, kWarning, kNote };

struct Finding {
  std::string file;        // as the user named it, or as the folder holds it
  std::uint64_t line = 0;  // from 1; 0 for a finding about the file as a whole
  Severity severity = Severity::kWarning;
  std::string message;  // names the cause and the limit; no line end
  // How many findings the line stands for: more than 1 only for the line
  // that sums up the findings of a file that are not shown one by one.
  std::uint64_t count = 1;
};

// "FILE:LINE: error: MESSAGE" or "FILE:LINE: warning: MESSAGE" with an LF;
// without the ":LINE" part when the line is 0. Control bytes in the file
// name (the definition's is shown as typed) are shown as "?". A note is
// "moldux: note: MESSAGE".
std::string FormatFinding(const Finding& finding);

// "moldux: 1 error, 2 warnings" with an LF, adding up the counts of errors
// and warnings.
std::string CountLine(const std::vector<Finding>& findings);

bool HasError(const std::vector<Finding>& findings);

// The most characters of a text that a finding quotes.
inline constexpr std::size_t kQuotedLength = 40;

// A text from an input file as a finding quotes it: in double quotes, control
// bytes shown as "?", and cut to its first 40 characters with "..." after.
std::string Quoted(std::string_view text);

// Appends `clause` to `text`, with "; " between them when both hold text:
// how a finding joins what it says of one line.
void JoinClause(std::string& text, std::string_view clause);

// " (entry N under the SECTION section)": how a finding names entry `index`
// (from 0) of a definition's list, e.g. "MAP".
std::string EntryNote(std::size_t index, std::string_view section);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_FINDING_H_
