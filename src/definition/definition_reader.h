// Sorts the fields of a definition file into its sections ([epi], [map],
// [art], [snd], [way]) up to its [end] mark, keeping the entry texts in lower
// case and enforcing the limits of 26 entries per list (81 for [way]) and 25
// characters for the episode title.
#ifndef MOLDUX_DEFINITION_DEFINITION_READER_H_
#define MOLDUX_DEFINITION_DEFINITION_READER_H_

#include <cstdint>
#include <string_view>

#include "definition/episode_definition.h"
#include "definition/field_reader.h"
#include "definition/text_case.h"

namespace moldux {

// The section a field belongs to; kNone before the first tag.
enum class DefinitionSection { kNone, kArt, kSnd, kMap, kEpi, kWay };

// Told about every field as the fields are sorted, each with the byte offset where its field
// starts. The diagnostics use it to point at lines; a run passes none. Field
// texts are as read (not lower-cased) and valid only during the call.
class DefinitionObserver {
 public:
  virtual ~DefinitionObserver() = default;
  // A field passed over: empty, or a comment (it starts with ";" or ":").
  virtual void SkippedRead(std::string_view /*field*/, std::uint64_t /*offset*/) {}
  // A tag that makes `section` the current one; `field` is its whole field.
  virtual void TagRead(DefinitionSection section, std::string_view field, std::uint64_t offset) = 0;
  // An entry field, before the list limits are checked; `section` is the
  // current one.
  virtual void EntryRead(DefinitionSection section, std::string_view field,
                         std::uint64_t offset) = 0;
  virtual void EndMarkRead(std::uint64_t offset) = 0;
};

// Reads fields from `reader` until the [end] mark and stores the episode title
// and the entry texts of the map, art, sound and way entries in `definition`
// (only entry_text of each entry is set; the lists start empty). Nothing after
// the end mark is read. With TextCase::kAsWritten, the episode title and each
// map entry's written_text keep the letter case of the file as well.
// Throws DefinitionFailure with " Too many ART files.", " Too many MAP
// files.", " Too many SND files.", " Too many WAY entries." or " Episode
// name too long."; EndOfInput
// and FileError from the reader pass through. `observer`, when given, is told
// about each field as above.
void ReadDefinition(FieldReader& reader, EpisodeDefinition& definition,
                    TextCase text_case = TextCase::kLowered,
                    DefinitionObserver* observer = nullptr);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_DEFINITION_READER_H_
