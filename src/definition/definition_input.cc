#include "definition/definition_input.h"

#include "definition/entry_decoder.h"

namespace moldux {

void ReadDefinitionFile(const std::string& name, FileSystem& files, FieldReader& reader,
                        EpisodeDefinition& definition, TextCase text_case,
                        DefinitionObserver* observer) {
  reader.OpenFile(files, name);
  ReadDefinition(reader, definition, text_case, observer);
  DecodeEntries(definition);
}

}  // namespace moldux
