// Fuzz target: arbitrary bytes as a definition file, read through the field
// reader, the definition reader and the entry decoder. Each stage is held
// against the plain reading in reference_fields.cc, and the decoded names
// against the limits every later writer relies on. Refusals (RunFailure) and
// a missing end mark (EndOfInput) are ordinary outcomes; anything else that
// escapes, or any difference, is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "definition/definition_reader.h"
#include "definition/entry_decoder.h"
#include "definition/field_reader.h"
#include "fuzz_check.h"
#include "reference_fields.h"
#include "support/memory_file_system.h"

namespace moldux::fuzzing {
namespace {

using testing::MemoryFileSystem;

// Stored in upper case while CompareFields asks for fuzz.def, so the field comparison also needs
// the lookup to pass over letter case.
constexpr const char* kFileName = "FUZZ.DEF";

// The program's reader must give the reference fields one for one and then
// keep reporting the end of input.
void CompareFields(MemoryFileSystem& files, std::size_t block_size,
                   const std::vector<ReferenceField>& expected) {
  FieldReader reader(block_size);
  reader.OpenFile(files, "fuzz.def");  // found under the letter-case rule
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::string field;
    try {
      // Even positions go through NextField and odd ones through ReadField, so the two ways of
      // reading must share one position in the file.
      field = i % 2 ? reader.ReadField() : std::string(reader.NextField());
    } catch (const EndOfInput&) {
      Fail("fields before the end of input", "block size " + std::to_string(block_size) +
                                                 ": end of input at field " + std::to_string(i) +
                                                 ", expected " + Shown(expected[i].text));
    }
    FUZZ_REQUIRE(field == expected[i].text,
                 "block size " + std::to_string(block_size) + ", field " + std::to_string(i) +
                     ": " + Shown(field) + ", expected " + Shown(expected[i].text));
  }
  // The end is asked for twice because reporting it must not use it up: a second read has to throw
  // again rather than return an empty or stale field.
  for (int again = 0; again < 2; ++again) {
    bool ended = false;
    try {
      const std::string extra = reader.ReadField();
      Fail("end of input after the last field", "extra field " + Shown(extra));
    } catch (const EndOfInput&) {
      ended = true;
    }
    FUZZ_REQUIRE(ended, "");
  }
  reader.CloseFile();
  FUZZ_REQUIRE(!reader.IsOpen(), "");
}

// The count is passed along so that the set itself can hold a NUL, which a search up to the
// terminator would miss.
bool HasByte(const std::string& text, const char* bytes, std::size_t count) {
  return text.find_first_of(bytes, 0, count) != std::string::npos;
}

bool HasLowerCase(const std::string& text) {
  return HasByte(text, "abcdefghijklmnopqrstuvwxyz", 26);
}

bool HasUpperCase(const std::string& text) {
  return HasByte(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
}

bool UnfitName(const std::string& name) {
  for (char c : name) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and count
    // as control bytes. They are allowed in names, and so is an empty name.
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  // The 20 is the exact length of the set. A character added without raising it would not be
  // searched for.
  return HasByte(name, " \"*+,./:;<=>?[\\]|&^%", 20);
}

// What must hold of every text a read definition keeps: lower case, and no
// NUL (dropped) or byte 26 (ends the input).
void CheckEntryText(const std::string& text) {
  FUZZ_REQUIRE(!HasUpperCase(text), Shown(text));
  FUZZ_REQUIRE(!HasByte(text, "\0\x1a", 2), Shown(text));
}

// The limits of a decoded definition, checked without the reference.
void CheckDecoded(const EpisodeDefinition& definition) {
  FUZZ_REQUIRE(!definition.maps.empty(), "");
  // The limit is 26, not 25, because ReferenceReadDefinition tests for more than 25 before it adds
  // an entry. The 26th still goes in and only a further entry, in whatever section, is refused; an
  // end mark right after the 26th is accepted.
  FUZZ_REQUIRE(definition.maps.size() <= 26, "");
  FUZZ_REQUIRE(definition.art.size() <= 26, "");
  FUZZ_REQUIRE(definition.sounds.size() <= 26, "");
  FUZZ_REQUIRE(definition.episode_title.size() <= 25, Shown(definition.episode_title));
  CheckEntryText(definition.episode_title);
  for (const MapEntry& map : definition.maps) {
    CheckEntryText(map.entry_text);
    // An empty name passes: a map entry without a blank has no name part, yet it can still have a
    // title.
    FUZZ_REQUIRE(map.map_file_name.size() <= 8, Shown(map.map_file_name));
    FUZZ_REQUIRE(!UnfitName(map.map_file_name), Shown(map.map_file_name));
    FUZZ_REQUIRE(!HasLowerCase(map.map_file_name), Shown(map.map_file_name));
    FUZZ_REQUIRE(map.title.size() <= 25, Shown(map.title));
    // The song is held to its length alone, since decoding keeps it as it stands in the lowered
    // entry, with no name test and no change to upper case.
    FUZZ_REQUIRE(map.song.size() <= 8, Shown(map.song));
    // A title needs two double quotes, which only a plain field holds, and a
    // plain field never holds a line end.
    FUZZ_REQUIRE(!HasByte(map.entry_text, "\r\n", 2), Shown(map.entry_text));
  }
  for (const ArtEntry& art : definition.art) {
    CheckEntryText(art.entry_text);
    // Twelve is three characters that go after TILES, one that is passed over and up to eight of
    // file name. Both limits of 8 below follow from it.
    FUZZ_REQUIRE(art.entry_text.size() <= 12, Shown(art.entry_text));
    FUZZ_REQUIRE(art.tiles_file_name.rfind("TILES", 0) == 0, Shown(art.tiles_file_name));
    FUZZ_REQUIRE(art.tiles_file_name.size() <= 8, Shown(art.tiles_file_name));
    FUZZ_REQUIRE(art.art_file_name.size() <= 8, Shown(art.art_file_name));
    FUZZ_REQUIRE(!UnfitName(art.tiles_file_name), Shown(art.tiles_file_name));
    FUZZ_REQUIRE(!UnfitName(art.art_file_name), Shown(art.art_file_name));
    // Only the ART name is tested for lower case. The characters after TILES come from the lowered
    // entry unchanged, so TILES0ab is possible.
    FUZZ_REQUIRE(!HasLowerCase(art.art_file_name), Shown(art.art_file_name));
  }
  for (const SoundEntry& sound : definition.sounds) {
    CheckEntryText(sound.entry_text);
    // Fourteen is five characters of number, one passed over and up to eight of sound name: "12001
    // door" gives 12001 and DOOR.
    FUZZ_REQUIRE(sound.entry_text.size() <= 14, Shown(sound.entry_text));
    FUZZ_REQUIRE(sound.entry_text.rfind(sound.number_text, 0) == 0, Shown(sound.number_text));
    FUZZ_REQUIRE(sound.number_text.size() <= 5, Shown(sound.number_text));
    FUZZ_REQUIRE(!HasByte(sound.number_text, "\";:\r\n", 5), Shown(sound.number_text));
    FUZZ_REQUIRE(sound.sound_name.size() <= 8, Shown(sound.sound_name));
    FUZZ_REQUIRE(!UnfitName(sound.sound_name), Shown(sound.sound_name));
    FUZZ_REQUIRE(!HasLowerCase(sound.sound_name), Shown(sound.sound_name));
  }
  // One above the limit of 80, again because the count is tested before the entry is added.
  FUZZ_REQUIRE(definition.way.size() <= 81, "");
  for (const std::optional<Cutscene>& cutscene : {definition.opening, definition.closing}) {
    if (!cutscene) continue;
    for (const std::string& name : {cutscene->video_name, cutscene->sound_name}) {
      FUZZ_REQUIRE(!name.empty() && name.size() <= 8 && !UnfitName(name) && !HasLowerCase(name),
                   Shown(name));
    }
  }
  for (const MapEntry& map : definition.maps) {
    for (const std::optional<ExitTarget>& exit : {map.normal_exit, map.secret_exit}) {
      // The index counts only for an exit that leads to a map, so it need not be in range when
      // ends_episode is set.
      FUZZ_REQUIRE(!exit || exit->ends_episode || exit->map_index < definition.maps.size(), "");
    }
    FUZZ_REQUIRE(map.track >= 0 && map.track <= 99, std::to_string(map.track));
  }
}

// Also called after a refusal or a missing end mark, so the entries stored before reading stopped
// must match too, not just those of an accepted definition.
void CompareLists(const ReferenceDefinition& expected, const EpisodeDefinition& actual) {
  FUZZ_REQUIRE(actual.episode_title == expected.episode_title,
               Shown(actual.episode_title) + " vs " + Shown(expected.episode_title));
  FUZZ_REQUIRE(actual.maps.size() == expected.maps.size(), "");
  FUZZ_REQUIRE(actual.art.size() == expected.art.size(), "");
  FUZZ_REQUIRE(actual.sounds.size() == expected.sounds.size(), "");
  FUZZ_REQUIRE(actual.way.size() == expected.way.size(), "");
  for (std::size_t i = 0; i < expected.way.size(); ++i) {
    FUZZ_REQUIRE(actual.way[i].entry_text == expected.way[i], Shown(actual.way[i].entry_text));
  }
  for (std::size_t i = 0; i < expected.maps.size(); ++i) {
    FUZZ_REQUIRE(actual.maps[i].entry_text == expected.maps[i], Shown(actual.maps[i].entry_text));
  }
  for (std::size_t i = 0; i < expected.art.size(); ++i) {
    FUZZ_REQUIRE(actual.art[i].entry_text == expected.art[i], Shown(actual.art[i].entry_text));
  }
  for (std::size_t i = 0; i < expected.sounds.size(); ++i) {
    FUZZ_REQUIRE(actual.sounds[i].entry_text == expected.sounds[i],
                 Shown(actual.sounds[i].entry_text));
  }
}

// Indexes the actual lists by the reference's sizes, so it may run only after CompareLists has
// found the sizes equal and both decoders have accepted the definition.
void CompareDecoded(const ReferenceDecoded& expected, const EpisodeDefinition& actual) {
  for (std::size_t i = 0; i < expected.maps.size(); ++i) {
    FUZZ_REQUIRE(actual.maps[i].map_file_name == expected.maps[i].file_name,
                 Shown(actual.maps[i].map_file_name) + " vs " + Shown(expected.maps[i].file_name));
    FUZZ_REQUIRE(actual.maps[i].title == expected.maps[i].title, Shown(actual.maps[i].title));
    FUZZ_REQUIRE(actual.maps[i].song == expected.maps[i].song, Shown(actual.maps[i].song));
    const MapEntry& map = actual.maps[i];
    // Brings an exit to the reference's numbering: -1 for none, 0 for the end of the episode, else
    // the map's position from 1. An exit with map_index 2 becomes 3.
    auto number = [](const std::optional<ExitTarget>& exit) {
      return !exit ? -1 : exit->ends_episode ? 0 : static_cast<int>(exit->map_index) + 1;
    };
    FUZZ_REQUIRE(number(map.normal_exit) == expected.maps[i].exit,
                 "exit of map " + Shown(map.map_file_name));
    FUZZ_REQUIRE(number(map.secret_exit) == expected.maps[i].secret,
                 "secret exit of map " + Shown(map.map_file_name));
    FUZZ_REQUIRE(map.track == expected.maps[i].track, "track of map " + Shown(map.map_file_name));
  }
  const Cutscene none;
  const Cutscene& opening = actual.opening ? *actual.opening : none;
  const Cutscene& closing = actual.closing ? *actual.closing : none;
  FUZZ_REQUIRE(
      opening.video_name == expected.opening_video && opening.sound_name == expected.opening_sound,
      Shown(opening.video_name) + " " + Shown(opening.sound_name));
  FUZZ_REQUIRE(
      closing.video_name == expected.closing_video && closing.sound_name == expected.closing_sound,
      Shown(closing.video_name) + " " + Shown(closing.sound_name));
  FUZZ_REQUIRE(actual.bloodbath_only == expected.bloodbath_only, "bloodbath");
  for (std::size_t i = 0; i < expected.art.size(); ++i) {
    FUZZ_REQUIRE(actual.art[i].art_file_name == expected.art[i].art_file_name,
                 Shown(actual.art[i].art_file_name));
    FUZZ_REQUIRE(actual.art[i].tiles_file_name == expected.art[i].tiles_file_name,
                 Shown(actual.art[i].tiles_file_name));
  }
  for (std::size_t i = 0; i < expected.sounds.size(); ++i) {
    FUZZ_REQUIRE(actual.sounds[i].number_text == expected.sounds[i].number_text,
                 Shown(actual.sounds[i].number_text));
    FUZZ_REQUIRE(actual.sounds[i].sound_name == expected.sounds[i].sound_name,
                 Shown(actual.sounds[i].sound_name));
  }
}

void CheckDefinition(MemoryFileSystem& files, std::size_t block_size,
                     const std::vector<ReferenceField>& fields) {
  // The reference runs first and settles which of the three endings is right. Each branch below
  // then demands that ending and, for a refusal, the exact message.
  ReferenceDefinition expected;
  const DefinitionOutcome outcome = ReferenceReadDefinition(fields, expected);

  FieldReader reader(block_size);
  reader.OpenFile(files, kFileName);
  EpisodeDefinition definition;
  try {
    ReadDefinition(reader, definition);
    // A broken rule aborts instead of throwing, so a failed check inside this block cannot land in
    // one of the handlers below.
    FUZZ_REQUIRE(outcome.kind == DefinitionOutcome::Kind::kAccepted,
                 "accepted, expected " + Shown(outcome.message));
  } catch (const RunFailure& failure) {
    FUZZ_REQUIRE(outcome.kind == DefinitionOutcome::Kind::kRefused,
                 "refused with " + Shown(failure.Message()));
    FUZZ_REQUIRE(failure.Message() == outcome.message,
                 Shown(failure.Message()) + " vs " + Shown(outcome.message));
    // The definition must hold just what was taken before the refusal. The return then keeps this
    // partial definition away from the decoder.
    CompareLists(expected, definition);
    return;
  } catch (const EndOfInput&) {
    FUZZ_REQUIRE(outcome.kind == DefinitionOutcome::Kind::kNoEndMark,
                 "end of input, expected " + Shown(outcome.message));
    CompareLists(expected, definition);
    return;
  }
  CompareLists(expected, definition);

  // Reading stopped right after the end mark: the next field is the one after it.
  if (outcome.fields_used < fields.size()) {
    // fields_used counts the end mark itself, so it is also the index of the field after it. With
    // the fields [map], one entry, [end] and x it is 3, and fields[3] is x.
    const std::string next = reader.ReadField();
    FUZZ_REQUIRE(next == fields[outcome.fields_used].text,
                 "after the end mark " + Shown(next) + ", expected " +
                     Shown(fields[outcome.fields_used].text));
  } else {
    bool ended = false;
    try {
      reader.ReadField();
    } catch (const EndOfInput&) {
      ended = true;
    }
    FUZZ_REQUIRE(ended, "a field after the last end mark");
  }

  ReferenceDecoded decoded;
  // Works on the reference's own lists, which CompareLists has just found equal to the program's,
  // so a difference from here on comes from decoding.
  const DecodeOutcome decode = ReferenceDecodeEntries(expected, decoded);
  try {
    DecodeEntries(definition);
  } catch (const RunFailure& failure) {
    const std::string message = failure.Message();
    FUZZ_REQUIRE(!decode.accepted, "refused with " + Shown(message));
    if (decode.unreadable_sound_entry != 0) {
      // The wording is the program's own; it must name the entry and section.
      const std::string entry = " " + std::to_string(decode.unreadable_sound_entry) + " ";
      FUZZ_REQUIRE(message.size() > 1 && message[0] == ' ', Shown(message));
      // The blanks around the number keep entry 3 from matching inside 13: the message must
      // contain " 3 under SND section)".
      FUZZ_REQUIRE(message.find(entry + "under SND section)") != std::string::npos, Shown(message));
    } else {
      FUZZ_REQUIRE(message == decode.message, Shown(message) + " vs " + Shown(decode.message));
    }
    return;
  }
  FUZZ_REQUIRE(decode.accepted, "accepted, expected " + Shown(decode.message));
  CompareDecoded(decoded, definition);
  // Runs even after the comparison has passed, so a limit that both decoders miss is still caught.
  CheckDecoded(definition);
}

}  // namespace
}  // namespace moldux::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace moldux;
  using namespace moldux::fuzzing;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing::MemoryFileSystem files;
  files.Add(kFileName, bytes);
  const std::vector<ReferenceField> fields = ReferenceFields(bytes);

  // A block that holds the whole input, as in a run (the program's own
  // 1 MiB blocks behave the same on inputs this short, but cost a fresh
  // mapping per reader under AddressSanitizer), and small ones that put
  // block edges inside fields, line ends and quotes.
  const std::size_t whole_block = std::max<std::size_t>(size, 1) << 1;
  // Lies between 2 and 32 and depends on nothing but the input's size, so a recorded input meets
  // the same block edges again: 100 bytes give 2 + 7 = 9.
  const std::size_t small_block = 2 + size % 31;
  CompareFields(files, whole_block, fields);
  // One-byte blocks put an edge between any two neighbouring bytes, so a CR LF pair or a closing
  // quote and its comma is split wherever it stands.
  CompareFields(files, 1, fields);
  CompareFields(files, small_block, fields);

  CheckDefinition(files, whole_block, fields);
  CheckDefinition(files, small_block, fields);
  return 0;
}
