/*
 * Builds one warning text per definition field out of what the reader tells about it. The reader's
 * callbacks arrive field by field in file order. Each passes through Origin, which turns the
 * reader's current state and two flags carried over from earlier fields into a FieldOrigin.
 * Entries are stored per list and the last title is kept, while tag, end mark and replaced-title
 * warnings go to the findings at once. FinishWarnings has to run after the last callback, because
 * only then is it known which entry, if any, the run refused.
 */
#include "diagnostics/definition_fields.h"

#include <tuple>
#include <utility>

#include "base/number_forms.h"
#include "diagnostics/field_notes.h"

namespace moldux {

namespace {

using Section = DefinitionSection;

// Every tag in kDefinitionTags has this length, so what follows it in a tag's field is the text
// that gets dropped.
constexpr std::size_t kTagLength = 5;

const char* const kTagList =
    "the tags are [epi], [map], [art], [snd], [way] and [end], and only their first five "
    "characters count";

// [end] belongs here although it has no section of its own: a quoted field can run over it just as
// over the others.
const std::string_view kDefinitionTags[] = {"[epi]", "[map]", "[art]", "[snd]", "[way]", "[end]"};

const char* SectionTag(Section section) {
  switch (section) {
    case Section::kMap:
      return "[map]";
    case Section::kArt:
      return "[art]";
    case Section::kSnd:
      return "[snd]";
    case Section::kEpi:
      return "[epi]";
    case Section::kWay:
      return "[way]";
    case Section::kNone:
      break;
  }
  return "";
}

// The clauses of a warning about how a field came about; with `for_error`
// also the commas that only matter when the run refuses it.
std::string OriginClauses(const FieldOrigin& origin, bool for_error) {
  // Stays empty unless a flag adds a clause, and callers take an empty result as nothing to tell.
  std::string text;
  if (origin.comment_tail) JoinClause(text, kCommentCommaClause);
  if (origin.after_quote) JoinClause(text, kAfterQuoteClause);
  if (origin.cut_after_quote) JoinClause(text, kCutAfterQuoteClause);
  if (!origin.taken_in_tag.empty()) JoinClause(text, TakenInClause(origin.taken_in_tag));
  if (for_error) {
    if (origin.unclosed) JoinClause(text, kUnclosedClause);
    // after_open_quote is set only together with after_comma, so the narrower case has to be
    // tested first or its clause would never appear.
    if (origin.after_open_quote) {
      JoinClause(text,
                 std::string("this field starts after a comma on its line, ") + kOpenQuoteClause);
    } else if (origin.after_comma) {
      JoinClause(text,
                 "this field starts after a comma on its line, and a comma always ends a field");
    }
    if (origin.ended_by_comma) JoinClause(text, "a comma on its line ends this field there");
  }
  return text;
}

}  // namespace

std::string OriginWarning(const FieldOrigin& origin) { return OriginClauses(origin, false); }

std::string OriginNote(const FieldOrigin& origin) { return OriginClauses(origin, true); }

// Must run exactly once for each field, skipped ones and tags included, and while the reader still
// stands at that field. It reads flags left by the field before and then overwrites them. For the
// line "; old, [map]", the skipped comment sets comment_line_, so "[map]" comes out as
// comment_tail and not as after_comma. The next field at a line start clears the flag.
FieldOrigin DefinitionFieldJudge::Origin(std::string_view field, std::uint64_t offset) {
  FieldOrigin origin;
  origin.offset = offset;
  // One character more than kQuotedLength is kept, so that a field too long to quote whole is
  // still longer than that limit after the cut.
  origin.text = std::string(field.substr(0, kQuotedLength + 1));
  const FieldSeparation separation = reader_.Separation();
  if (separation == FieldSeparation::kLineStart) comment_line_ = false;
  origin.comment_tail = comment_line_;
  origin.after_comma = !comment_line_ && separation == FieldSeparation::kAfterComma;
  // Here the flag still describes the previous field, whose comma started this one. It is set anew
  // for the current field only further down, so the two steps can't change places.
  origin.after_open_quote = origin.after_comma && open_quote_ended_by_comma_;
  origin.after_quote = !comment_line_ && separation == FieldSeparation::kAfterQuote;
  origin.ended_by_comma = reader_.EndedByComma();
  const FieldShape shape = reader_.Shape();
  open_quote_ended_by_comma_ = origin.ended_by_comma && shape == FieldShape::kOpenAfterTab;
  origin.cut_after_quote = shape == FieldShape::kCutAfterQuote;
  origin.unclosed = shape == FieldShape::kUnclosed;
  // An unclosed field takes in everything after it: the error at the end of
  // the input says so.
  if (shape == FieldShape::kQuoted) origin.taken_in_tag = TagTakenIn(field, kDefinitionTags);
  origin.looks_like_tag = !field.empty() && field.front() == '[';
  // Cleared at every field, so that it holds an offset at the end only when the very last field
  // was left unclosed.
  unclosed_quote_.reset();
  if (origin.unclosed) unclosed_quote_ = offset;
  return origin;
}

void DefinitionFieldJudge::SkippedRead(std::string_view field, std::uint64_t offset) {
  // Called for its effect on the carried flags; the origin itself isn't needed, as a skipped field
  // is no entry.
  Origin(field, offset);
  // Has to follow Origin, which clears the flag at a line start. An empty field starts no comment,
  // so what comes after it is judged as ordinary text.
  if (!field.empty()) comment_line_ = true;
}

void DefinitionFieldJudge::TagRead(Section section, std::string_view field, std::uint64_t offset) {
  const FieldOrigin origin = Origin(field, offset);
  if (section == Section::kEpi && !first_epi_tag_) first_epi_tag_ = offset;
  const std::string tag = SectionTag(section);
  // A tag can be both the tail of a comment and followed by dropped text; the two clauses then
  // share one finding at the tag's offset.
  std::string message;
  if (origin.comment_tail) {
    JoinClause(message, std::string(kCommentComma) + ", so \"" + tag +
                            "\" after it is read as a tag and the entries after it go to " + tag +
                            kNoCommas);
  }
  const std::string_view tail = TextAfterMark(field, kTagLength);
  if (!tail.empty()) {
    JoinClause(message,
               "the text after " + tag + " in its field, " + Quoted(tail) +
                   ", is dropped: only the first five characters of a tag count (put it on a "
                   "line of its own)");
  }
  if (!message.empty()) findings_.Add(offset, Severity::kWarning, std::move(message));
}

void DefinitionFieldJudge::EndMarkRead(std::uint64_t offset) {
  // The callback brings no field text, so the bare mark stands in for it.
  const FieldOrigin origin = Origin("[end]", offset);
  end_mark_ = offset;
  if (origin.comment_tail) {
    findings_.Add(offset, Severity::kWarning,
                  std::string(kCommentComma) +
                      ", so \"[end]\" after it ends the definition here, and nothing after it is "
                      "read" +
                      kNoCommas);
  }
}

// Files the field under its section. For maps, art, sounds and way entries the origin is only
// stored here, and its warning waits for FinishWarnings. The last entry's section and offset are
// noted first, so they also cover an entry the run then refuses.
void DefinitionFieldJudge::EntryRead(Section section, std::string_view field,
                                     std::uint64_t offset) {
  FieldOrigin origin = Origin(field, offset);
  last_entry_section_ = section;
  last_entry_offset_ = offset;
  // A comment's own text is warned about as that, not as a tag.
  const bool tag_like = origin.looks_like_tag && !origin.comment_tail;
  switch (section) {
    case Section::kMap: {
      // The title as written lies between the first two double quotes.
      const std::size_t opening = field.find('"');
      // With fewer than two quotes this stays npos and no title is judged. In e1m1 "The Keep" the
      // quotes are at 5 and 14, so the 8 characters from 6 on are looked at.
      const std::size_t closing = opening == field.npos ? opening : field.find('"', opening + 1);
      if (closing != field.npos &&
          HasUpperAscii(field.substr(opening + 1, closing - opening - 1))) {
        // Once set by one map it stays set, unlike title_capitals_, which follows the latest
        // title.
        map_title_capitals_ = true;
      }
      // The size before push_back is the index this entry is about to get, so the message must be
      // stored first. It is held back to be joined with the entry's origin in one warning, and the
      // return below skips the general tag warning.
      if (tag_like) map_tag_warnings_[maps_.size()] = NotATagMessage(section, field);
      maps_.push_back(std::move(origin));
      return;
    }
    case Section::kArt:
      art_.push_back(std::move(origin));
      break;
    case Section::kSnd:
      sounds_.push_back(std::move(origin));
      break;
    case Section::kWay:
      way_.push_back(std::move(origin));
      break;
    case Section::kEpi:
      // Only the last title is kept, so the number of [epi] fields has to be counted apart for
      // LastEntryNumber.
      ++title_lines_;
      // A field like a tag is warned about as one, and says that it is read
      // as the title.
      if (title_ && !title_->comment_tail && !title_->looks_like_tag && !tag_like) {
        // Needs the earlier title, which is moved over just below. Three plain titles A, B and C
        // give two warnings: B replaces A, then C replaces B.
        WarnReplacedTitle(*title_, origin);
      }
      title_capitals_ = HasUpperAscii(field);
      title_ = std::move(origin);
      break;
    case Section::kNone:
      ++untagged_fields_;
      // What comes before the first tag is passed over, as a comment is:
      // a comment's own text after a comma is no news.
      if (offset == 0 && field.starts_with(kByteOrderMark)) {
        // Before a comment or an empty line the mark changes nothing.
        const AfterByteOrderMark after = WhatFollowsByteOrderMark(field);
        // With the mark in front, the comment arrives as an entry and not through SkippedRead, so
        // the flag is set here. Without it, text after a comma on this line would be warned about
        // as a field of its own.
        if (after == AfterByteOrderMark::kComment) comment_line_ = true;
        if (after == AfterByteOrderMark::kText) {
          findings_.Add(offset, Severity::kWarning, ByteOrderMarkWarning(field));
        }
      } else if (!tag_like && !origin.comment_tail) {
        findings_.Add(
            offset, Severity::kWarning,
            Quoted(field) +
                " comes before the first tag and is passed over (the text of a "
                "definition goes under [epi], [map], [art], [snd] or [way]; start a comment "
                "with \";\")");
      }
      break;
  }
  if (tag_like) findings_.Add(offset, Severity::kWarning, NotATagMessage(section, field));
}

std::string DefinitionFieldJudge::NotATagMessage(Section section, std::string_view field) {
  std::string message = Quoted(field) + " is not a tag, so ";
  switch (section) {
    case Section::kMap:
      message += "it is read as a map entry of the [map] section";
      break;
    case Section::kArt:
      message += "it is read as an art entry of the [art] section";
      break;
    case Section::kSnd:
      message += "it is read as a sound entry of the [snd] section";
      break;
    case Section::kWay:
      message += "it is read as a way entry of the [way] section";
      break;
    case Section::kEpi:
      message += "it is read as the episode title in the [epi] section";
      break;
    case Section::kNone:
      message += "it is passed over, like everything before the first tag";
      break;
  }
  return message + " (" + kTagList + ")";
}

// The finding sits at the title that lost its place. The second offset passed to Add belongs to
// the field that replaced it, whose line the text mentions through kOtherLine.
void DefinitionFieldJudge::WarnReplacedTitle(const FieldOrigin& replaced, const FieldOrigin& by) {
  std::string message = Quoted(replaced.text) + " is not the episode title: the [epi] field " +
                        Quoted(by.text) + " on line " + kOtherLine +
                        " replaces it, as every [epi] field replaces the one before";
  if (by.comment_tail) {
    message += std::string(
        "; that field is the text after a comma inside a comment, which ends "
        "the comment (write comments without commas)");
  } else if (by.after_open_quote) {
    message += std::string("; that field starts after a comma on its line, ") + kOpenQuoteClause;
  } else if (by.after_comma) {
    message += " (a comma ends a field: write a title that holds a comma in double quotes)";
  } else if (by.after_quote) {
    message += " (the text after a closing quote is a field of its own)";
  } else {
    message += " (keep one title in [epi])";
  }
  // The tag it took in is why the field after it is read as a title.
  if (!replaced.taken_in_tag.empty()) message += "; " + TakenInClause(replaced.taken_in_tag);
  findings_.Add(replaced.offset, Severity::kWarning, std::move(message), by.offset);
}

// The entry is already stored or counted when this is asked, so the size is its number from 1:
// after the third art entry it gives 3. Before any entry it gives 0.
std::size_t DefinitionFieldJudge::LastEntryNumber() const {
  switch (last_entry_section_) {
    case Section::kMap:
      return maps_.size();
    case Section::kArt:
      return art_.size();
    case Section::kSnd:
      return sounds_.size();
    case Section::kWay:
      return way_.size();
    case Section::kEpi:
      return title_lines_;
    case Section::kNone:
      return untagged_fields_;
  }
  return 0;
}

// The index in `failed` counts from 0, while the messages count from 1. To be called once: a
// second call would add the origin warnings again.
void DefinitionFieldJudge::FinishWarnings(std::optional<std::pair<Section, std::size_t>> failed) {
  auto is_failed = [&](Section section, std::size_t index) {
    return failed && failed->first == section && failed->second == index;
  };
  for (std::size_t i = 0; i < maps_.size(); ++i) {
    std::string message;
    const auto tag = map_tag_warnings_.find(i);
    if (tag != map_tag_warnings_.end()) message = tag->second;
    // The refused map loses only its origin clause here; a message that it is no tag is still
    // given.
    if (!is_failed(Section::kMap, i)) {
      const std::string origin = OriginWarning(maps_[i]);
      if (!origin.empty()) {
        JoinClause(message, Quoted(maps_[i].text) + " is read as map entry " +
                                std::to_string(i + 1) + ": " + origin);
      }
    }
    if (!message.empty()) {
      // The handle is kept so that later warnings about the same map can be joined to this one.
      map_warnings_[i] =
          findings_.AddExtensible(maps_[i].offset, Severity::kWarning, std::move(message));
    }
  }
  map_tag_warnings_.clear();
  // These lists need no handles, so they share one loop. Index 2 of art_ is worded as "art entry
  // 3".
  for (auto [list, section, kind] : {std::tuple{&art_, Section::kArt, "art entry "},
                                     {&sounds_, Section::kSnd, "sound entry "},
                                     {&way_, Section::kWay, "way entry "}}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (is_failed(section, i)) continue;
      const std::string origin = OriginWarning((*list)[i]);
      if (origin.empty()) continue;
      findings_.Add(
          (*list)[i].offset, Severity::kWarning,
          Quoted((*list)[i].text) + " is read as " + kind + std::to_string(i + 1) + ": " + origin);
    }
  }
  // The index isn't compared, since a single title is kept and a failure in [epi] concerns that
  // one.
  if (title_ && !(failed && failed->first == Section::kEpi)) {
    // The flag is changed on a copy, so title() still reports how the field really came about.
    FieldOrigin shown = *title_;
    shown.after_quote = false;  // the title it replaced is warned about
    const std::string origin = OriginWarning(shown);
    if (!origin.empty()) {
      findings_.Add(title_->offset, Severity::kWarning,
                    Quoted(title_->text) + " is the episode title: " + origin);
    }
  }
}

}  // namespace moldux
