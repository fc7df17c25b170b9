// The definition input of a run in one call: open the file, sort its fields
// into sections and decode the entries. The run and the check both use it,
// so that they read a definition alike.
#ifndef MOLDUX_DEFINITION_DEFINITION_INPUT_H_
#define MOLDUX_DEFINITION_DEFINITION_INPUT_H_

#include <string>

#include "definition/definition_reader.h"
#include "definition/entry_decoder.h"
#include "definition/episode_definition.h"
#include "definition/field_reader.h"
#include "definition/text_case.h"
#include "platform/file_system.h"

namespace moldux {

// Opens `name` with `reader`, reads it to its end mark (ReadDefinition) and
// decodes the entries (DecodeEntries). Throws FileError (kOpen) when the file
// cannot be opened, EndOfInput when it ends before its end mark, FileError
// (kRead) when it cannot be read, and DefinitionFailure for a refused
// definition. The reader stays open on success and on failure. `text_case`
// and `observer` go to ReadDefinition. `progress`, when given, tells after a
// failure how far the input got (see DefinitionProgress).
void ReadDefinitionFile(const std::string& name, FileSystem& files, FieldReader& reader,
                        EpisodeDefinition& definition, TextCase text_case = TextCase::kLowered,
                        DefinitionObserver* observer = nullptr,
                        DefinitionProgress* progress = nullptr);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_DEFINITION_INPUT_H_
