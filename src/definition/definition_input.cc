/*
 * Runs the three input steps in order on one definition; an exception from one skips the rest.
 */
#include "definition/definition_input.h"

#include "definition/entry_decoder.h"

namespace moldux {

void ReadDefinitionFile(const std::string& name, FileSystem& files, FieldReader& reader,
                        EpisodeDefinition& definition, TextCase text_case,
                        DefinitionObserver* observer, DefinitionProgress* progress) {
  DefinitionProgress ignored;
  DefinitionProgress& reached = progress != nullptr ? *progress : ignored;
  reader.OpenFile(files, name);
  ReadDefinition(reader, definition, text_case, observer);
  // Opening or sorting that throws never gets here, leaving the flag as the caller passed it.
  reached.sections_read = true;
  DecodeEntries(definition, reached);
}

}  // namespace moldux
