/*
 * Collects the findings of one file by byte offset and turns them into findings with line numbers
 * in a single pass. The Add variants all go through Keep, which applies the warning limit; MoveTo
 * then counts lines, fills in the marks, sorts and empties the collection. Handles are positions
 * in pending_, so nothing may be removed or reordered there before MoveTo.
 */
#include "diagnostics/file_findings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "diagnostics/line_numbers.h"

namespace moldux {

namespace {

const char* const kCutNoteText =
    " (a byte 26, Ctrl-Z, ends the input there; nothing after it is read)";

void ReplaceAll(std::string& text, const std::string& token, const std::string& by) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
    text.replace(at, token.size(), by);
    // Steps over the inserted text, so a replacement that held the token could not loop forever.
    at += by.size();
  }
}

// Replaces the occurrences of `token` one by one with the texts of `by`.
void ReplaceInTurn(std::string& text, const std::string& token,
                   const std::vector<std::string>& by) {
  std::size_t at = 0;
  // Stops when the marks run out. With more marks than texts, the surplus marks stay in the
  // message.
  for (const std::string& next : by) {
    at = text.find(token, at);
    if (at == std::string::npos) return;
    text.replace(at, token.size(), next);
    at += next.size();
  }
}

}  // namespace

FileFindings::FileFindings(std::string open_name, std::string shown_name)
    : open_name_(std::move(open_name)), shown_name_(std::move(shown_name)) {}

void FileFindings::Keep(Pending pending) {
  // Only warnings are limited; errors and notes are kept however many there are.
  if (pending.severity == Severity::kWarning && shown_warnings_ == kWarningsShownPerFile) {
    ++hidden_warnings_;
    return;
  }
  if (pending.severity == Severity::kWarning) ++shown_warnings_;
  pending_.push_back(std::move(pending));
}

void FileFindings::Add(std::uint64_t offset, Severity severity, std::string message) {
  Keep({offset, {}, false, severity, std::move(message)});
}

void FileFindings::Add(std::uint64_t offset, Severity severity, std::string message,
                       std::uint64_t other) {
  Keep({offset, {other}, false, severity, std::move(message)});
}

void FileFindings::Add(std::uint64_t offset, Severity severity, std::string message,
                       std::vector<std::uint64_t> others) {
  Keep({offset, std::move(others), false, severity, std::move(message)});
}

std::optional<std::size_t> FileFindings::AddExtensible(std::uint64_t offset, Severity severity,
                                                       std::string message,
                                                       std::vector<std::uint64_t> others) {
  const std::size_t before = pending_.size();
  Add(offset, severity, std::move(message), std::move(others));
  // Keep tells nothing back, so an unchanged size is the sign that the warning was only counted.
  if (pending_.size() == before) return std::nullopt;
  return before;
}

void FileFindings::Extend(std::size_t handle, std::string_view text,
                          std::vector<std::uint64_t> others) {
  pending_[handle].message += text;
  // Appended in step with the text, so earlier marks keep their offsets and the new ones follow.
  pending_[handle].others.insert(pending_[handle].others.end(), others.begin(), others.end());
}

void FileFindings::AddForFile(Severity severity, std::string message) {
  Keep({0, {}, true, severity, std::move(message)});
}

void FileFindings::MoveTo(FileSystem& files, std::vector<Finding>& findings) {
  std::vector<std::uint64_t> offsets;
  for (const Pending& pending : pending_) {
    if (pending.for_file) continue;
    offsets.push_back(pending.offset);
    offsets.insert(offsets.end(), pending.others.begin(), pending.others.end());
  }
  const LineNumbers numbers = CountLines(files, open_name_, offsets);
  std::vector<Finding> resolved;
  std::size_t next = 0;
  for (Pending& pending : pending_) {
    Finding finding{shown_name_, 0, pending.severity, std::move(pending.message)};
    if (!pending.for_file) {
      finding.line = numbers.lines[next++];
      std::vector<std::string> other_lines;
      for (std::size_t i = 0; i < pending.others.size(); ++i) {
        other_lines.push_back(std::to_string(numbers.lines[next++]));
      }
      ReplaceInTurn(finding.message, kOtherLine, other_lines);
    }
    ReplaceAll(finding.message, kCutNote, numbers.cut_by_end_of_text ? kCutNoteText : "");
    resolved.push_back(std::move(finding));
  }
  std::stable_sort(resolved.begin(), resolved.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (Finding& finding : resolved) findings.push_back(std::move(finding));
  pending_.clear();
  if (hidden_warnings_ != 0) {
    findings.push_back({shown_name_, 0, Severity::kWarning,
                        std::to_string(hidden_warnings_) +
                            " more warnings in this file are not shown (at most " +
                            std::to_string(kWarningsShownPerFile) + " per file)",
                        hidden_warnings_});
  }
  // With the counters back at zero, the object can collect again with a full allowance.
  shown_warnings_ = hidden_warnings_ = 0;
}

}  // namespace moldux
