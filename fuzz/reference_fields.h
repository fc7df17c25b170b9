// Slow, plain readings of the definition input rules that the fuzz targets
// hold the program against: fields read one byte at a time with a put-back,
// the sections and limits of a definition file, and the splitting and checks
// of its entries. Written from the rules, not from the program's code.
#ifndef MOLDUX_FUZZ_REFERENCE_FIELDS_H_
#define MOLDUX_FUZZ_REFERENCE_FIELDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moldux::fuzzing {

struct ReferenceField {
  std::string text;
  bool quoted = false;  // only a quoted field can hold a CR or an LF
};

// Every field of `bytes` in order, up to the end of input (the end of the
// bytes or the first byte 26).
std::vector<ReferenceField> ReferenceFields(std::string_view bytes);

// The entry texts of a definition file, lower case, before decoding.
struct ReferenceDefinition {
  std::string episode_title;
  std::vector<std::string> maps;
  std::vector<std::string> art;
  std::vector<std::string> sounds;
  std::vector<std::string> way;
};

struct DefinitionOutcome {
  enum class Kind { kAccepted, kRefused, kNoEndMark };
  Kind kind = Kind::kNoEndMark;
  std::string message;          // when refused
  std::size_t fields_used = 0;  // fields taken, the end mark or the refused field included
};

// Sorts the fields into sections up to the end mark, with the list limits
// and the episode title limit.
DefinitionOutcome ReferenceReadDefinition(const std::vector<ReferenceField>& fields,
                                          ReferenceDefinition& definition);

struct ReferenceMap {
  std::string file_name, title, song;
  // From the way entries: the map an exit leads to, counted from 1, 0 for
  // "end", -1 when not given; the track, 0 when not given.
  int exit = -1, secret = -1, track = 0;
};
struct ReferenceArt {
  std::string art_file_name, tiles_file_name;
};
struct ReferenceSound {
  std::string number_text, sound_name;
};
struct ReferenceDecoded {
  std::vector<ReferenceMap> maps;
  std::vector<ReferenceArt> art;
  std::vector<ReferenceSound> sounds;
  // Video and sound names of the opening and closing, empty when not given.
  std::string opening_video, opening_sound, closing_video, closing_sound;
  bool bloodbath_only = false;
};

struct DecodeOutcome {
  bool accepted = false;
  std::string message;  // the failure message when refused
  // A sound number that cannot be read: its message is the program's own
  // choice, so only its entry is known.
  std::size_t unreadable_sound_entry = 0;
};

// Splits and checks the entries pass by pass, the way entries last; the
// first failure decides.
DecodeOutcome ReferenceDecodeEntries(const ReferenceDefinition& definition,
                                     ReferenceDecoded& decoded);

}  // namespace moldux::fuzzing

#endif  // MOLDUX_FUZZ_REFERENCE_FIELDS_H_
