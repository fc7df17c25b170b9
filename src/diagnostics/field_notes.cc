/*
 * Helpers that look at raw field text and supply wording for the warnings about it. They keep no
 * state, and blanks here means spaces and TABs. The functions returning a string_view point into
 * the caller's text, so that text must outlive the result.
 */
#include "diagnostics/field_notes.h"

#include <algorithm>

#include "base/number_forms.h"
#include "diagnostics/finding.h"

namespace moldux {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string TakenInClause(std::string_view tag) {
  return "its quoted text runs over the line end to the next double quote and takes in \"" +
         std::string(tag) + "\" from a later line as text (is a closing quote missing?)";
}

std::string TagTakenIn(std::string_view text, std::span<const std::string_view> tags) {
  // Each round goes from a line end to the first text after it. In a, CR, LF, two blanks, [map]
  // the line end is at 1, the next line starts at 3 and the tag at 5. A line of blanks only leaves
  // `at` on its own line end, where the search resumes.
  for (std::size_t at = text.find_first_of("\r\n"); at != text.npos;
       at = text.find_first_of("\r\n", at)) {
    at = text.find_first_not_of("\r\n", at);
    if (at == text.npos) break;
    at = text.find_first_not_of(kBlanks, at);
    if (at == text.npos) break;
    const std::string start = ToLowerAscii(text.substr(at, 5));
    for (std::string_view tag : tags) {
      if (start == tag) return start;
    }
  }
  return "";
}

std::string_view TextAfterMark(std::string_view field, std::size_t length) {
  if (field.size() <= length) return {};
  std::string_view tail = field.substr(length);
  const std::size_t first = tail.find_first_not_of(kBlanks);
  if (first == tail.npos) return {};
  tail.remove_prefix(first);
  // `tail` holds text here, so the last position exists: five characters with the last text at 2
  // lose 5 - 1 - 2 = 2.
  tail.remove_suffix(tail.size() - 1 - tail.find_last_not_of(kBlanks));
  if (tail.front() == ';' || tail.front() == ':') return {};
  return tail;
}

AfterByteOrderMark WhatFollowsByteOrderMark(std::string_view field) {
  // The min keeps substr from throwing on a field shorter than the mark.
  const std::string_view rest = field.substr(std::min(field.size(), kByteOrderMark.size()));
  const std::size_t first = rest.find_first_not_of(kBlanks);
  if (first == rest.npos) return AfterByteOrderMark::kNothing;
  return rest[first] == ';' || rest[first] == ':' ? AfterByteOrderMark::kComment
                                                  : AfterByteOrderMark::kText;
}

std::string ByteOrderMarkWarning(std::string_view field) {
  // No such guard here: the field must start with the mark.
  return Quoted(field.substr(kByteOrderMark.size())) +
         " is passed over: the file starts with a UTF-8 byte-order mark, which is read as text, "
         "so the tag or mark after it is not one (save the file without it, as plain ASCII or "
         "\"UTF-8 without BOM\")";
}

bool HasText(std::string_view text) { return text.find_first_not_of(kBlanks) != text.npos; }

}  // namespace moldux
