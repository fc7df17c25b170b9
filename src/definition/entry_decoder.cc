#include "definition/entry_decoder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_forms.h"
#include "definition/definition_failure.h"
#include "definition/entry_limits.h"
#include "definition/number_rule.h"
#include "definition/way_decoder.h"

namespace moldux {

namespace {

constexpr std::size_t kArtNameStart = kTilesSuffixLength + 1;    // after one separator
constexpr std::size_t kSoundNameStart = kSoundNumberLength + 1;  // after one separator

using Cause = DefinitionFailure::Cause;

// An entry message: its first text, the entry number in print form (which
// brings the blanks around it) and the section text.
[[noreturn]] void FailEntry(std::string_view first_text, std::size_t number,
                            std::string_view section_text, Cause cause) {
  std::string message(first_text);
  message += PrintForm(static_cast<double>(number), NumberKind::kSingle);
  message += section_text;
  throw DefinitionFailure(message, cause, number - 1);
}

// A name with a folder part or a drive would let a definition reach files
// outside the episode's folder; control bytes and the characters that the
// DOS and Windows command interpreters give a meaning (a second command,
// redirection, variables) would change what the generated scripts do; and a
// blank, a double quote or a character that a DOS file name cannot hold
// would break the script lines that name the file.
bool UnfitName(std::string_view name) { return FirstUnfitNameByte(name) != name.npos; }

// The number text is written as it stands: a line end or other control byte
// (the number rule passes over some) would break its line, and a double
// quote, ";" or ":" ends or splits it for the archiver.
bool UnfitNumberText(std::string_view text) { return FirstUnfitNumberByte(text) != text.npos; }

// Gives back the written text of a map entry that is refused or no longer
// needed, before a long part of it is cut out: a long entry is then held
// twice at most (its lower-case text and that part).
void LetGoOfWrittenText(MapEntry& map) { std::string().swap(map.written_text); }

// From character `start` (counted from 0) to the end; empty when shorter.
std::string_view Tail(std::string_view text, std::size_t start) {
  return text.size() > start ? text.substr(start) : std::string_view();
}

void DecodeMapFileNames(std::vector<MapEntry>& maps) {
  for (std::size_t i = 0; i < maps.size(); ++i) {
    MapEntry& map = maps[i];
    const std::size_t blank = map.entry_text.find(' ');
    if (blank != std::string::npos && blank > kMaxFileNameLength) LetGoOfWrittenText(map);
    map.map_file_name = blank == std::string::npos
                            ? ""
                            : ToUpperAscii(std::string_view(map.entry_text).substr(0, blank));
    if (map.map_file_name.size() > kMaxFileNameLength || UnfitName(map.map_file_name)) {
      FailEntry(" Filename incorrect (entry", i + 1, "under MAP section)", Cause::kMapFileName);
    }
  }
}

// Returns the position of each title's closing quote, which the songs start
// after. The title is cut from the written text when one was kept: lowering
// the case moves no byte, so the positions hold for both.
std::vector<std::size_t> DecodeTitles(std::vector<MapEntry>& maps) {
  std::vector<std::size_t> closing_quotes;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    MapEntry& map = maps[i];
    const std::size_t opening = map.entry_text.find('"');
    const std::size_t closing =
        opening == std::string::npos ? opening : map.entry_text.find('"', opening + 1);
    if (closing == std::string::npos) {
      FailEntry(" MAP title (entry", i + 1, "under MAP section)", Cause::kMapTitleMissing);
    }
    if (closing - opening - 1 > kMaxMapTitleLength) LetGoOfWrittenText(map);
    const std::string& source = map.written_text.empty() ? map.entry_text : map.written_text;
    map.title = source.substr(opening + 1, closing - opening - 1);
    LetGoOfWrittenText(map);  // the title has its letter case now
    if (map.title.size() > kMaxMapTitleLength) {
      FailEntry(" MAP title to long (entry", i + 1, "under MAP section)", Cause::kMapTitleTooLong);
    }
    closing_quotes.push_back(closing);
  }
  return closing_quotes;
}

void DecodeSongs(std::vector<MapEntry>& maps, const std::vector<std::size_t>& closing_quotes) {
  for (std::size_t i = 0; i < maps.size(); ++i) {
    MapEntry& map = maps[i];
    const std::size_t start = map.entry_text.find_first_not_of(' ', closing_quotes[i] + 1);
    map.song = start == std::string::npos ? "" : map.entry_text.substr(start);
    if (map.song.size() > kMaxSongLength) {
      FailEntry(" MIDI filename too long (entry", i + 1, "under MID section)", Cause::kSongTooLong);
    }
  }
}

void DecodeArt(std::vector<ArtEntry>& art) {
  for (std::size_t i = 0; i < art.size(); ++i) {
    ArtEntry& entry = art[i];
    if (entry.entry_text.size() > kMaxArtEntryLength) {
      FailEntry(" ART filename too long (entry", i + 1, "under ART section)",
                Cause::kArtEntryTooLong);
    }
    const std::string_view tiles_suffix =
        std::string_view(entry.entry_text).substr(0, kTilesSuffixLength);
    entry.tiles_file_name = "TILES" + std::string(tiles_suffix);
    entry.art_file_name = ToUpperAscii(Tail(entry.entry_text, kArtNameStart));
    if (UnfitName(tiles_suffix) || UnfitName(entry.art_file_name)) {
      FailEntry(" Filename incorrect (entry", i + 1, "under ART section)", Cause::kArtFileName);
    }
  }
}

void DecodeSounds(std::vector<SoundEntry>& sounds) {
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    SoundEntry& sound = sounds[i];
    if (sound.entry_text.size() > kMaxSoundEntryLength) {
      FailEntry(" Sound filename too long (entry", i + 1, "under SND section)",
                Cause::kSoundEntryTooLong);
    }
    sound.number_text = sound.entry_text.substr(0, kSoundNumberLength);
    double number = 0;
    try {
      number = ReadNumber(sound.number_text);
    } catch (const NumberError&) {
      FailEntry(" Sound number unreadable (entry", i + 1, "under SND section)",
                Cause::kSoundNumberUnreadable);
    }
    if (number < kLowestSoundNumber) {
      FailEntry(" Sound number too low (entry", i + 1, "under SND section)",
                Cause::kSoundNumberTooLow);
    }
    if (UnfitNumberText(sound.number_text)) {
      FailEntry(" Sound number unreadable (entry", i + 1, "under SND section)",
                Cause::kSoundNumberUnreadable);
    }
    sound.sound_name = ToUpperAscii(Tail(sound.entry_text, kSoundNameStart));
    if (UnfitName(sound.sound_name)) {
      FailEntry(" Filename incorrect (entry", i + 1, "under SND section)", Cause::kSoundFileName);
    }
  }
}

}  // namespace

std::size_t FirstUnfitNumberByte(std::string_view text) {
  return std::min(FirstUnfitTextByte(text), text.find_first_of(kUnfitNumberCharacters));
}

void DecodeEntries(EpisodeDefinition& definition, DefinitionProgress& progress) {
  DecodeMapFileNames(definition.maps);
  progress.map_file_names = true;
  const std::vector<std::size_t> closing_quotes = DecodeTitles(definition.maps);
  DecodeSongs(definition.maps, closing_quotes);
  progress.map_entries = true;
  DecodeArt(definition.art);
  progress.art = true;
  DecodeSounds(definition.sounds);
  progress.sounds = true;
  if (definition.maps.empty()) throw DefinitionFailure(" No maps defined!", Cause::kNoMaps);
  progress.maps_present = true;
  DecodeWayEntries(definition);
  progress.complete = true;
}

void DecodeEntries(EpisodeDefinition& definition) {
  DefinitionProgress ignored;
  DecodeEntries(definition, ignored);
}

}  // namespace moldux
