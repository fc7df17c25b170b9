// Splits the entry texts of a definition into the names the generated files
// use (map file name, title and song; art and TILES file names; sound number
// and sound name) and checks each against its limit. Map titles keep the
// letter case of a map entry's written_text when the reader kept one.
#ifndef MOLDUX_DEFINITION_ENTRY_DECODER_H_
#define MOLDUX_DEFINITION_ENTRY_DECODER_H_

#include "definition/episode_definition.h"

namespace moldux {

// Fills the derived fields of every entry. The checks run as passes: all map
// file names, then all titles, all songs, all art entries, all sound entries,
// and last the test that there is a map at all; the first failure throws
// RunFailure with its message, e.g. " Filename incorrect (entry 3 under MAP
// section)" or " No maps defined!".
void DecodeEntries(EpisodeDefinition& definition);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_ENTRY_DECODER_H_
