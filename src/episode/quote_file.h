// A map's optional quote file (map file name + ".QUO"): its author and
// numbered messages go into the map's section of the episode INI, and a table
// that pairs each message with its command number into the reference file.
#ifndef MOLDUX_EPISODE_QUOTE_FILE_H_
#define MOLDUX_EPISODE_QUOTE_FILE_H_

#include <string>

#include "definition/episode_definition.h"
#include "definition/quote_fields.h"
#include "output/text_output.h"
#include "platform/file_system.h"

namespace moldux {

// Reads the quote file of map `map_number` and writes its lines to `ini` and
// `reference_output`. Returns false, having written nothing, when the file
// cannot be opened; true otherwise. A quote file that ends before its [end]
// mark, fails to read, or holds a message number that cannot be read ends
// there silently: what was written stays. A failed write of `ini` or
// `reference_output` is thrown (FileError, kWrite). The author and the
// message texts are written in lower case, or as written with
// TextCase::kAsWritten; marks and message numbers are read the same either
// way.
bool ProcessQuoteFile(int map_number, const MapEntry& map, TextOutput& ini,
                      TextOutput& reference_output, FileSystem& files,
                      TextCase text_case = TextCase::kLowered);

}  // namespace moldux

#endif  // MOLDUX_EPISODE_QUOTE_FILE_H_
