/*
 * Builds the text of findings: whole output lines from finished findings, and the quoted or joined
 * pieces that go into their messages.
 */
#include "diagnostics/finding.h"

#include <cstddef>
#include <cstdint>

#include "output/text_output.h"

namespace moldux {

namespace {

// Only a count of 1 drops the "s", so 0 gives "0 errors".
std::string Counted(std::uint64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string FormatFinding(const Finding& finding) {
  if (finding.severity == Severity::kNote) return "moldux: note: " + finding.message + "\n";
  std::string line = ControlBytesAsQuestionMarks(finding.file);
  if (finding.line != 0) {
    line += ':';
    line += std::to_string(finding.line);
  }
  line += finding.severity == Severity::kError ? ": error: " : ": warning: ";
  // The message goes in unchanged, so a line end inside it would split the finding over two lines.
  line += finding.message;
  line += '\n';
  return line;
}

std::string CountLine(const std::vector<Finding>& findings) {
  std::uint64_t errors = 0;
  std::uint64_t warnings = 0;
  for (const Finding& finding : findings) {
    if (finding.severity == Severity::kError) errors += finding.count;
    if (finding.severity == Severity::kWarning) warnings += finding.count;
  }
  return "moldux: " + Counted(errors, "error") + ", " + Counted(warnings, "warning") + "\n";
}

bool HasError(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    if (finding.severity == Severity::kError) return true;
  }
  return false;
}

std::string Quoted(std::string_view text) {
  const bool cut = text.size() > kQuotedLength;
  // Cutting comes first, so the marks added below don't count toward the limit: 40 bytes stay
  // whole, 41 become 40 and "...".
  if (cut) text = text.substr(0, kQuotedLength);
  return "\"" + ControlBytesAsQuestionMarks(text) + (cut ? "...\"" : "\"");
}

void JoinClause(std::string& text, std::string_view clause) {
  // Returning before the separator keeps an empty clause from leaving a stray "; " behind.
  if (clause.empty()) return;
  if (!text.empty()) text += "; ";
  text += clause;
}

std::string EntryNote(std::size_t index, std::string_view section) {
  // The leading blank lets the note follow a message directly; index 0 reads "entry 1".
  return " (entry " + std::to_string(index + 1) + " under the " + std::string(section) +
         " section)";
}

}  // namespace moldux
