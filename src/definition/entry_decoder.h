// Splits the entry texts of a definition into the names the generated files
// use (map file name, title and song; art and TILES file names; sound number
// and sound name) and checks each against its limit. Map titles keep the
// letter case of a map entry's written_text when the reader kept one.
#ifndef MOLDUX_DEFINITION_ENTRY_DECODER_H_
#define MOLDUX_DEFINITION_ENTRY_DECODER_H_

#include <cstddef>
#include <string_view>

#include "definition/episode_definition.h"

namespace moldux {

// The characters besides control bytes that a name from the definition must
// not hold, and those a sound number text must not hold.
inline constexpr std::string_view kUnfitNameCharacters = " \"*+,./:;<=>?[\\]|&^%";
inline constexpr std::string_view kUnfitNumberCharacters = "\";:";

// The position of the first control byte (below 32, or 127) in `text`, or
// npos.
std::size_t FirstUnfitTextByte(std::string_view text);

// The position of the first byte that makes `name` refused as a file name
// (a control byte or one of kUnfitNameCharacters), or npos.
std::size_t FirstUnfitNameByte(std::string_view name);

// The same for a sound number text (kUnfitNumberCharacters).
std::size_t FirstUnfitNumberByte(std::string_view text);

// Fills the derived fields of every entry. The checks run as passes: all map
// file names, then all titles, all songs, all art entries, all sound entries,
// and last the test that there is a map at all; the first failure throws
// DefinitionFailure with its message, e.g. " Filename incorrect (entry 3 under MAP
// section)" or " No maps defined!".
void DecodeEntries(EpisodeDefinition& definition);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_ENTRY_DECODER_H_
