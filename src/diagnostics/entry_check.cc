/*
 * Turns the decoded entries of a definition into warnings and name notes. WarnEntries drives the
 * checks and runs each group only when the matching progress flag is set. Everything said about
 * one map goes through a single MapLines, so the clauses of separate passes end up in one finding,
 * in the order the passes run. Title, art and sound warnings go straight to FileFindings, while
 * remarks about dropped or misread name text collect in name_notes. Entries and their byte offsets
 * are paired by index, and another line is cited by a kOtherLine mark whose offset must be handed
 * over in the same order as the marks.
 */
#include "diagnostics/entry_check.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/number_forms.h"
#include "definition/entry_limits.h"
#include "definition/map_exits.h"
#include "definition/number_rule.h"
#include "diagnostics/finding.h"
#include "output/text_output.h"

namespace moldux {

namespace {

// Compares plain ranges, so the result does not depend on the locale, and bytes above 127 count as
// neither letter nor digit.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One line per map entry: what the field judge said of it first, then what
// is found here, each joined to the same line.
class MapLines {
 public:
  // The judge's handles are copied, so lines opened here are not written back to the judge. They
  // are positions in `findings`, which must therefore be the same object the judge added its map
  // warnings to.
  MapLines(const DefinitionFieldJudge& judge, const CheckedDefinition& checked,
           FileFindings& findings)
      : handles_(judge.map_warnings()), checked_(checked), findings_(findings) {}

  std::uint64_t Offset(std::size_t index) const { return checked_.map_offsets[index]; }

  // `others` are the offsets of the kOtherLine marks in `clause`.
  void Add(std::size_t index, const std::string& clause, std::vector<std::uint64_t> others = {}) {
    // A map is in one of three states: no finding yet, a finding that can be extended, or a
    // finding that was counted but not kept.
    const auto handle = handles_.find(index);
    if (handle == handles_.end()) {
      // An empty result is stored too. The next clause for this map then finds an entry and is not
      // counted as a second hidden warning.
      handles_[index] = findings_.AddExtensible(checked_.map_offsets[index], Severity::kWarning,
                                                clause, std::move(others));
    } else if (handle->second) {
      findings_.Extend(*handle->second, "; " + clause, std::move(others));
    }  // else the line is only counted, and this is part of it
  }

 private:
  // From zero-based map index to the handle of its finding; nullopt marks a map whose finding lies
  // beyond the per-file limit.
  std::map<std::size_t, std::optional<std::size_t>> handles_;
  const CheckedDefinition& checked_;
  FileFindings& findings_;
};

// A map file name given before: the INI gets its section twice, and NBlood
// reads only the last, for every map of that name.
void WarnRepeatedMap(const EpisodeDefinition& definition, std::size_t i, bool titles_decoded,
                     bool exits_decoded, MapLines& lines) {
  const std::vector<MapEntry>& maps = definition.maps;
  const std::string& name = maps[i].map_file_name;
  // The search needs no bounds check, because entry i itself carries the name and stops it at the
  // latest.
  std::size_t first = 0;
  while (maps[first].map_file_name != name) ++first;
  // The first map of a name gets no warning; each later one points back to it.
  if (first == i) return;
  // Starts at i, so when no later map has the name, entry i is itself the last. With names A, B,
  // A, A and i = 2, first is 0 and last is 3: the line is about map 3, cites map 1 and shows the
  // title of map 4.
  std::size_t last = i;
  for (std::size_t k = i + 1; k < maps.size(); ++k) {
    if (maps[k].map_file_name == name) last = k;
  }
  std::string clause = "map " + std::to_string(i + 1) + " names " + name + ", as map " +
                       std::to_string(first + 1) + " on line " + kOtherLine +
                       " does: the INI gets [" + name +
                       "] more than once, and NBlood reads only the last of them";
  // The title and the exit are quoted only if they were decoded; the clause is complete without
  // them. The exit part also hangs on the title part, as its wording continues that sentence.
  if (titles_decoded) {
    clause += ", so map " + std::to_string(first + 1) + " shows the title " +
              Quoted(maps[last].title) + " of map " + std::to_string(last + 1);
    if (exits_decoded) {
      // The exit is taken from the last map of the name, the one whose section counts. Its target
      // is a zero-based index, hence the + 1 in the text.
      const WrittenExits exits = ExitsOf(definition, last);
      clause += exits.normal ? " and its exit leads to map " + std::to_string(*exits.normal + 1)
                             : " and has no exit: the episode ends after it";
    }
  }
  clause += " (give each map its own map file)";
  // The clause holds one kOtherLine, so exactly one offset goes with it.
  lines.Add(i, clause, {lines.Offset(first)});
}

// The text between the map file name and the opening quote, which no field
// of the entry takes.
void WarnMapEntry(const MapEntry& map, std::size_t i, MapLines& lines) {
  // Works on the raw entry text, because the decoded fields no longer show what was dropped
  // between them.
  const std::string& text = map.entry_text;
  const std::size_t blank = text.find(' ');
  const std::size_t opening = text.find('"');
  // A blank after the opening quote belongs to the title, so it does not count as the end of the
  // map name. An entry with no blank before the quote is left to NoteUnnamedMap.
  if (blank != text.npos && opening != text.npos && blank < opening) {
    // For E1M1 foo "Title" the blank is at 4 and the quote at 9, so this view is the five
    // characters from 4 to 8. Its first and last text positions are 1 and 3, which gives foo.
    const std::string_view between = std::string_view(text).substr(blank, opening - blank);
    const std::size_t first = between.find_first_not_of(" \t");
    // Nothing but blanks and TABs between name and title is normal spacing and gets no warning.
    if (first != between.npos) {
      const std::size_t last = between.find_last_not_of(" \t");
      lines.Add(i, Quoted(between.substr(first, last - first + 1)) +
                       " between the map file name and the title is dropped (a map entry is the "
                       "map file name, a blank and the title in double quotes, then the song)");
    }
  }
  const std::string& song = map.song;
  const std::size_t odd = song.find_first_of(" \t\"");
  // The empty test must come before front(), which is undefined on an empty string. This case is
  // tested first, so a song such as ; my note gets the comment advice and not a second clause
  // about its blank.
  if (!song.empty() && (song.front() == ';' || song.front() == ':')) {
    // Meant as a comment, which only a field can be.
    lines.Add(i, "song " + Quoted(song) + " starts with \"" + song.substr(0, 1) +
                     "\": a comment cannot follow an entry on its line, so the INI gets \"Song = " +
                     ControlBytesAsQuestionMarks(song) +
                     "\", which no resource name can be (put the comment on a line of its own)");
  } else if (odd != song.npos) {
    // `odd` is the first of the three characters searched for, so what is neither blank nor TAB
    // here must be the double quote. A song with several of them is reported once, for the first.
    const char* what = song[odd] == ' '    ? "a blank"
                       : song[odd] == '\t' ? "a TAB"
                                           : "a double quote";
    lines.Add(i, "song " + Quoted(song) + " holds " + what +
                     ": the INI gets \"Song = " + ControlBytesAsQuestionMarks(song) +
                     "\", which no resource name can be (a song is one name of up to 8 "
                     "characters)");
  }
}

// The map limits are written out as figures in the messages, so a change of either constant needs
// the texts changed with it. The loop starts at the first index beyond the smaller limit, and with
// no such map it does not run. Going by the limits of 15 and 16 in the texts, an episode of 17
// maps gets the first message for map 16 (index 15) and the second for map 17 (index 16).
void WarnMapCount(const CheckedDefinition& checked, MapLines& lines) {
  const std::size_t count = checked.definition.maps.size();
  for (std::size_t i = kMapsBloodGdxHolds; i < count; ++i) {
    const std::string map = "map " + std::to_string(i + 1) + " of " + std::to_string(count);
    lines.Add(i, i < kMapsMostPortsHold
                     ? map +
                           ": BloodGDX reads 15 maps per episode and drops it (the original game "
                           "and Raze read 16, NBlood 64)"
                     : map +
                           ": the original game and Raze (16 maps per episode) and BloodGDX (15) "
                           "drop it; NBlood reads it (64 maps per episode, 16 in a build "
                           "without its extensions)");
  }
}

// A map entry without a blank: its name is empty, and what stands before
// its title belongs to nothing.
void NoteUnnamedMap(const MapEntry& map, std::size_t i, std::vector<NameNote>& notes) {
  const std::string& text = map.entry_text;
  // Without a double quote there is no title to measure against, so nothing can be said about the
  // text before it.
  if (!map.map_file_name.empty() || text.find('"') == text.npos) return;
  const std::string_view before = std::string_view(text).substr(0, text.find('"'));
  // Trims blanks and TABs at the end only. For E1M1"Title" the last text position is 3, so the
  // first four characters, E1M1, are quoted as dropped. When the quote opens the entry, `last` is
  // npos and that part of the note is left out.
  const std::size_t last = before.find_last_not_of(" \t");
  std::string note = "the map entry has no blank, so its map file name is empty";
  if (last != before.npos) {
    note += " and " + Quoted(before.substr(0, last + 1)) + " before its title is dropped";
  }
  notes.push_back({AssetFile::Kind::kMap, i,
                   note + ": a blank must stand between the map file name and its title"});
}

// Compares each art entry with those before it, ignoring letter case, since DOS file names do not
// tell cases apart.
void WarnSharedTiles(const CheckedDefinition& checked, FileFindings& findings) {
  const std::vector<ArtEntry>& art = checked.definition.art;
  for (std::size_t i = 0; i < art.size(); ++i) {
    const std::string tiles = ToUpperAscii(art[i].tiles_file_name);
    for (std::size_t j = 0; j < i; ++j) {
      if (ToUpperAscii(art[j].tiles_file_name) != tiles) continue;
      // The warning stands at the later entry; the second offset supplies the line of the earlier
      // one.
      findings.Add(checked.art_offsets[i], Severity::kWarning,
                   "art entry " + std::to_string(i + 1) + " replaces " + tiles + ".ART, as entry " +
                       std::to_string(j + 1) + " on line " + kOtherLine +
                       " does: only the first art file reaches the game (DOS will not rename a "
                       "file onto a name that is taken)",
                   checked.art_offsets[j]);
      // Stops at the earliest match, so an entry gets one warning at most. If entries 1, 2 and 3
      // share a name, 2 and 3 both cite entry 1.
      break;
    }
  }
}

// A letter or digit where the one separator stands was most likely meant
// as part of the name: the decoding drops it.
void NoteSeparator(const std::string& text, std::size_t at, const char* ordinal,
                   const std::string& file, const char* between, AssetFile::Kind kind,
                   std::size_t i, std::vector<NameNote>& notes) {
  // `at` counts from zero and `ordinal` from one, so callers must keep them in step: index 3 is
  // the fourth character. The size test guards the access for entries that end before the
  // separator.
  if (text.size() <= at || !IsAsciiLetterOrDigit(text[at])) return;
  notes.push_back({kind, i,
                   std::string("the ") + ordinal + " character of the entry, \"" + text[at] +
                       "\", is its separator and is dropped, so the file is " + file +
                       ": put one blank between " + between});
}

// Stricter than reading the text as a number: +1001 has the right length but fails on its sign,
// and a shorter number fails on its length.
bool FivePlainDigits(std::string_view text) {
  if (text.size() != kSoundNumberLength) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// One line per sound entry, naming everything that is wrong with it.
void WarnSounds(const CheckedDefinition& checked, FileFindings& findings) {
  const std::vector<SoundEntry>& sounds = checked.definition.sounds;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const SoundEntry& sound = sounds[i];
    // `others` gets an offset only with a cause that holds a kOtherLine mark, and in the same
    // order. The first cause has no mark and so adds none; breaking this pairing would put wrong
    // line numbers into the message.
    std::vector<std::string> causes;
    std::vector<std::uint64_t> others;
    if (!FivePlainDigits(sound.number_text)) {
      causes.push_back("sound number " + Quoted(sound.number_text) +
                       " is not five plain digits: the sound resource script gets it as it "
                       "stands, where the archiver expects a whole number");
    }
    // Numbers are compared by the value read, not by their text, so two spellings that read alike
    // count as one number.
    const double number = ReadNumber(sound.number_text);
    for (std::size_t j = 0; j < i; ++j) {
      if (ReadNumber(sounds[j].number_text) != number) continue;
      causes.push_back("sound number " + ShownNumber(number) + " is given before, by entry " +
                       std::to_string(j + 1) + " on line " + kOtherLine +
                       ": the game can play only one sound under one number");
      others.push_back(checked.sound_offsets[j]);
      break;
    }
    // A scan of its own, because the earlier entry with the same file need not be the one with the
    // same number. Entry 3 may share its number with entry 1 and its file with entry 2; the
    // message then cites both lines, in that order.
    for (std::size_t j = 0; j < i; ++j) {
      if (sounds[j].sound_name != sound.sound_name) continue;
      causes.push_back("sound file " + sound.sound_name + ".RAW is named before, by entry " +
                       std::to_string(j + 1) + " on line " + kOtherLine +
                       ": the sound archive takes a file once, so one of the two numbers may be "
                       "left without its sound");
      others.push_back(checked.sound_offsets[j]);
      break;
    }
    if (causes.empty()) continue;
    std::string message;
    // Joins the causes in the order they were found, which keeps the marks in step with `others`.
    for (const std::string& cause : causes) JoinClause(message, cause);
    findings.Add(checked.sound_offsets[i], Severity::kWarning, message + EntryNote(i, "SND"),
                 std::move(others));
  }
}

void WarnTitle(const EpisodeDefinition& definition, const DefinitionFieldJudge& judge,
               FileFindings& findings) {
  // True for an empty title as well as one of blanks only; the message tells the two apart. A TAB
  // counts as text here.
  if (definition.episode_title.find_first_not_of(' ') != std::string::npos) return;
  findings.Add(judge.first_epi_tag(), Severity::kWarning,
               definition.episode_title.empty()
                   ? "the episode has no title: the INI gets an empty \"Title =\" line"
                   : "the episode title is blank: the INI gets a \"Title =\" line with only "
                     "blanks");
}

}  // namespace

void WarnEntries(CheckedDefinition& checked, const DefinitionFieldJudge& judge,
                 const DefinitionProgress& progress, bool maps_twice, FileFindings& findings) {
  const EpisodeDefinition& definition = checked.definition;
  // Shared by all map passes below, so that a map with several faults still takes up one line.
  MapLines lines(judge, checked, findings);
  if (progress.sections_read) WarnTitle(definition, judge, findings);
  if (progress.map_file_names) {
    for (std::size_t i = 0; i < definition.maps.size(); ++i) {
      // Maps with an empty name are skipped, as they would otherwise all count as repeats of each
      // other. NoteUnnamedMap deals with them instead.
      if (maps_twice && !definition.maps[i].map_file_name.empty()) {
        WarnRepeatedMap(definition, i, progress.map_entries, progress.complete, lines);
      }
      NoteUnnamedMap(definition.maps[i], i, checked.name_notes);
    }
  }
  // A second pass, since names may be known when the rest of the entries is not. Its clauses
  // follow those about repeated names.
  if (progress.map_entries) {
    for (std::size_t i = 0; i < definition.maps.size(); ++i) {
      WarnMapEntry(definition.maps[i], i, lines);
    }
  }
  // Needs only the number of maps, not their decoded contents, so it depends on the sections
  // alone. Its clause comes last on a map's line.
  if (progress.sections_read) WarnMapCount(checked, lines);
  if (progress.art) {
    WarnSharedTiles(checked, findings);
    for (std::size_t i = 0; i < definition.art.size(); ++i) {
      const ArtEntry& art = definition.art[i];
      // The length of the leading number doubles as the index of the separator right after it; the
      // sound entries below use theirs the same way.
      NoteSeparator(art.entry_text, kTilesSuffixLength, "fourth", art.art_file_name + ".ART",
                    "the TILES number and the art file name", AssetFile::Kind::kArt, i,
                    checked.name_notes);
    }
  }
  if (progress.sounds) {
    WarnSounds(checked, findings);
    for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
      const SoundEntry& sound = definition.sounds[i];
      NoteSeparator(sound.entry_text, kSoundNumberLength, "sixth", sound.sound_name + ".RAW",
                    "the sound number and the sound file name", AssetFile::Kind::kSound, i,
                    checked.name_notes);
    }
  }
}

}  // namespace moldux
