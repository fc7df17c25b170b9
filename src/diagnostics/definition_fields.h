// The check of a definition's fields as the run's reader sorts them: where
// each entry starts, and what the sorting does to text the author wrote
// without a word in the run: a comma inside a comment that ends the
// comment, text after a tag in its field, fields before the first tag, an
// episode title that a later field replaces, text after a closing quote,
// and quoted fields that run on over tags.
#ifndef MOLDUX_DIAGNOSTICS_DEFINITION_FIELDS_H_
#define MOLDUX_DIAGNOSTICS_DEFINITION_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definition/definition_reader.h"
#include "definition/field_reader.h"
#include "diagnostics/file_findings.h"

namespace moldux {

// How an entry field or title came about, for the finding about it or the
// note on the run's error at it.
struct FieldOrigin {
  std::uint64_t offset = 0;
  std::string text;               // as written, cut for quoting (see Quoted)
  bool comment_tail = false;      // text after a comma inside a comment
  bool after_comma = false;       // after a comma outside a comment
  bool after_open_quote = false;  // and that comma ended a TAB-led double quote
  bool after_quote = false;       // after a closing quote on the same line
  bool ended_by_comma = false;    // a comma ended it
  bool cut_after_quote = false;   // a TAB-led quoted start: the text after the quote dropped
  bool unclosed = false;          // a quoted field that runs to the end of the file
  std::string taken_in_tag;       // a tag on a later line that its quoted text takes in
  bool looks_like_tag = false;    // starts with "[" (warned about as no tag)
};

// The clause that tells what happened to a field, for a warning; empty when
// the field came about as written (a comma between two entries is no news).
std::string OriginWarning(const FieldOrigin& origin);

// The same, with what only matters when the run refuses the entry: that a
// comma started or ended it. Empty when there is nothing to tell.
std::string OriginNote(const FieldOrigin& origin);

class DefinitionFieldJudge : public DefinitionObserver {
 public:
  DefinitionFieldJudge(const FieldReader& reader, FileFindings& findings)
      : reader_(reader), findings_(findings) {}

  void SkippedRead(std::string_view field, std::uint64_t offset) override;
  void TagRead(DefinitionSection section, std::string_view field, std::uint64_t offset) override;
  void EntryRead(DefinitionSection section, std::string_view field, std::uint64_t offset) override;
  void EndMarkRead(std::uint64_t offset) override;

  // Where each entry of a list starts, and how it came about.
  const std::vector<FieldOrigin>& maps() const { return maps_; }
  const std::vector<FieldOrigin>& art() const { return art_; }
  const std::vector<FieldOrigin>& sounds() const { return sounds_; }
  const std::vector<FieldOrigin>& way() const { return way_; }
  // The last [epi] field read: the title, or the field the run stopped at.
  const std::optional<FieldOrigin>& title() const { return title_; }

  std::uint64_t first_epi_tag() const { return first_epi_tag_.value_or(0); }
  std::uint64_t end_mark() const { return end_mark_; }
  DefinitionSection last_entry_section() const { return last_entry_section_; }
  std::uint64_t last_entry_offset() const { return last_entry_offset_; }
  // The number the last entry field has in its section, from 1.
  std::size_t LastEntryNumber() const;
  // The start of the last field read when it is a quoted field without its
  // closing quote, which took in the rest of the file.
  std::optional<std::uint64_t> unclosed_quote() const { return unclosed_quote_; }
  // Whether the episode title as written holds a capital letter, and whether
  // any map title does (from the entry as written, between its first two
  // double quotes).
  bool title_capitals() const { return title_capitals_; }
  bool map_title_capitals() const { return map_title_capitals_; }

  // Adds the warnings about entries and the title that only the end of the
  // reading decides: the origin of each entry (but not of `failed`, the
  // list and index of the entry the run's error names, whose note goes with
  // the error), and the title's. Map entries' warnings can be joined by
  // later warnings about the same map: see map_warnings.
  void FinishWarnings(std::optional<std::pair<DefinitionSection, std::size_t>> failed);

  // Map entries warned about, by index: the handle of their warning in the
  // findings, or nothing when it is only counted.
  const std::map<std::size_t, std::optional<std::size_t>>& map_warnings() const {
    return map_warnings_;
  }

 private:
  // How the field just read came about, from the reader.
  FieldOrigin Origin(std::string_view field, std::uint64_t offset);
  static std::string NotATagMessage(DefinitionSection section, std::string_view field);
  void WarnReplacedTitle(const FieldOrigin& replaced, const FieldOrigin& by);

  const FieldReader& reader_;
  FileFindings& findings_;
  bool comment_line_ = false;               // a comment started on this line: the rest is its text
  bool open_quote_ended_by_comma_ = false;  // the field last read: a TAB-led quote, then a comma
  std::vector<FieldOrigin> maps_;
  std::vector<FieldOrigin> art_;
  std::vector<FieldOrigin> sounds_;
  std::vector<FieldOrigin> way_;
  std::optional<FieldOrigin> title_;
  std::size_t title_lines_ = 0;
  std::size_t untagged_fields_ = 0;
  std::optional<std::uint64_t> first_epi_tag_;
  std::uint64_t end_mark_ = 0;
  DefinitionSection last_entry_section_ = DefinitionSection::kNone;
  std::uint64_t last_entry_offset_ = 0;
  std::optional<std::uint64_t> unclosed_quote_;
  bool title_capitals_ = false;
  bool map_title_capitals_ = false;
  std::map<std::size_t, std::optional<std::size_t>> map_warnings_;
  std::map<std::size_t, std::string> map_tag_warnings_;  // by index, until FinishWarnings
};

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_DEFINITION_FIELDS_H_
