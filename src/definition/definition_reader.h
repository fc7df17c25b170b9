// Sorts the fields of a definition file into its sections ([epi], [map],
// [art], [snd]) up to its [end] mark, keeping the entry texts in lower case
// and enforcing the limits of 26 entries per list and 25 characters for the
// episode title.
#ifndef MOLDUX_DEFINITION_DEFINITION_READER_H_
#define MOLDUX_DEFINITION_DEFINITION_READER_H_

#include "definition/episode_definition.h"
#include "definition/field_reader.h"
#include "definition/text_case.h"

namespace moldux {

// Reads fields from `reader` until the [end] mark and stores the episode title
// and the entry texts of the map, art and sound entries in `definition`
// (only entry_text of each entry is set; the lists start empty). Nothing after
// the end mark is read. With TextCase::kAsWritten, the episode title and each
// map entry's written_text keep the letter case of the file as well.
// Throws RunFailure with " Too many ART files.", " Too many MAP files.",
// " Too many SND files." or " Episode name too long."; EndOfInput and
// FileError from the reader pass through.
void ReadDefinition(FieldReader& reader, EpisodeDefinition& definition,
                    TextCase text_case = TextCase::kLowered);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_DEFINITION_READER_H_
