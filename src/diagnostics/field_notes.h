// The words the check uses for what the field reader does to a line that
// the author may not expect, shared by the definition and the quote files:
// a comma inside a comment, text after a closing quote or after a mark in
// its field, and quoted fields that run on over line ends.
#ifndef MOLDUX_DIAGNOSTICS_FIELD_NOTES_H_
#define MOLDUX_DIAGNOSTICS_FIELD_NOTES_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace moldux {

inline constexpr char kCommentComma[] = "a comma inside a comment ends the comment";
inline constexpr char kNoCommas[] = " (write comments without commas)";

inline constexpr char kCommentCommaClause[] =
    "a comma inside a comment ends the comment, and the text after it is a field of its own "
    "(write comments without commas)";

inline constexpr char kAfterQuoteClause[] =
    "it follows the closing quote of a quoted field on its line, and the text after a closing "
    "quote is a field of its own";

inline constexpr char kCutAfterQuoteClause[] =
    "it starts with a TAB and a double quote, so it ends at the next double quote and the text "
    "after that is dropped (drop the TAB)";

// For the field after a comma that ended a field written as a TAB and a
// double quote: the author meant the quote to hold the comma.
inline constexpr char kOpenQuoteClause[] =
    "which ended the field before it: that field starts with a TAB and a double quote, and a "
    "double quote after a TAB does not start a quoted field (drop the TAB)";

inline constexpr char kUnclosedClause[] =
    "its double quote has no closing one, so it takes in the rest of the file";

// "its quoted text runs over the line end ... takes in "[map]" ...".
std::string TakenInClause(std::string_view tag);

// The first of `tags` (five characters each, lower case) that starts a line
// inside `text` after a line end, blanks and TABs (in any letter case),
// lower-cased; empty when none does. A quoted field that runs on over a
// line end takes such a tag in as text.
std::string TagTakenIn(std::string_view text, std::span<const std::string_view> tags);

// What follows the first `length` characters of a mark or tag field, less
// blanks and TABs around it; empty when that is all, or when it is a comment
// (starts with ";" or ":"), which the author meant to be passed over.
std::string_view TextAfterMark(std::string_view field, std::size_t length);

// The UTF-8 byte-order mark that some editors put at the start of a file:
// the reading takes it for text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The warning about a first field that starts with kByteOrderMark and
// holds text after it (AfterByteOrderMark::kText): it is passed over.
std::string ByteOrderMarkWarning(std::string_view field);

// How a first field that starts with kByteOrderMark would have been read
// without it: as a comment or an empty field, which are passed over as the
// field is, so that the mark changes nothing; or as something else.
enum class AfterByteOrderMark { kNothing, kComment, kText };
AfterByteOrderMark WhatFollowsByteOrderMark(std::string_view field);

// Whether `text` holds anything but blanks and TABs.
bool HasText(std::string_view text);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_FIELD_NOTES_H_
