// Splits the entry texts of a definition into the names the generated files
// use (map file name, title and song; art and TILES file names; sound number
// and sound name) and checks each against its limit. Map titles keep the
// letter case of a map entry's written_text when the reader kept one.
#ifndef MOLDUX_DEFINITION_ENTRY_DECODER_H_
#define MOLDUX_DEFINITION_ENTRY_DECODER_H_

#include <cstddef>
#include <string_view>

#include "base/dos_names.h"
#include "definition/episode_definition.h"

namespace moldux {

// The characters besides control bytes that a sound number text must not
// hold: it stands inside a statement of the sound resource script.
inline constexpr std::string_view kUnfitNumberCharacters = "\";:";

// The position of the first byte that makes a sound number text refused (a
// control byte or one of kUnfitNumberCharacters), or npos.
std::size_t FirstUnfitNumberByte(std::string_view text);

// How far the definition input got. Each pass sets its flag once it has
// finished, so a caller that catches a failure knows which lists are decoded
// without knowing the order of the passes.
struct DefinitionProgress {
  bool sections_read = false;   // sorted to the end mark, title and list limits kept
  bool map_file_names = false;  // every map file name decoded and checked
  bool map_entries = false;     // and every title and song
  bool art = false;             // every art entry
  bool sounds = false;          // every sound entry
  bool maps_present = false;    // there is a map
  bool complete = false;        // and every way entry: the definition is accepted
};

// Fills the derived fields of every entry, setting the flags of `progress`
// from map_file_names on as each pass finishes. The checks run as passes: all
// map file names, then all titles, all songs, all art entries, all sound
// entries, the test that there is a map at all, and last the way entries
// (DecodeWayEntries); the first failure throws DefinitionFailure with its
// message, e.g. " Filename incorrect (entry 3 under MAP section)" or " No
// maps defined!".
void DecodeEntries(EpisodeDefinition& definition, DefinitionProgress& progress);

// The same, for a caller that needs no progress.
void DecodeEntries(EpisodeDefinition& definition);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_ENTRY_DECODER_H_
