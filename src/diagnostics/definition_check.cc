/*
 * Reads a definition file the way a run does and turns what would stop the run into one error at
 * its place in the file, with warnings around it. CheckDefinition lets a DefinitionFieldJudge
 * follow the reading, so that a failure, which knows only a cause and an entry index, can be
 * traced back to the field it came from. FailedEntry makes that link, and ReportFailure words the
 * error from the failure, the decoded texts and the field's origin. The CheckedDefinition returned
 * also says which lists were decoded, and later checks must look at those flags before they use a
 * list.
 */
#include "diagnostics/definition_check.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "base/number_forms.h"
#include "definition/definition_failure.h"
#include "definition/definition_input.h"
#include "definition/entry_decoder.h"
#include "definition/entry_limits.h"
#include "definition/number_rule.h"
#include "definition/way_decoder.h"
#include "diagnostics/definition_fields.h"
#include "diagnostics/entry_check.h"
#include "diagnostics/line_numbers.h"
#include "diagnostics/route_check.h"

namespace moldux {

namespace {

using Cause = DefinitionFailure::Cause;
using Section = DefinitionSection;
// An entry of a list, by index; the title is entry 0 of [epi].
using EntryAt = std::pair<Section, std::size_t>;

// Gives the actual length and the limit, without judging: callers come here once the length is
// known to be too great.
std::string LengthText(const std::string& what, std::string_view text, std::size_t limit) {
  return what + " is " + std::to_string(text.size()) + " characters long; at most " +
         std::to_string(limit);
}

// Why the run refuses a name or number text, in words: the byte its rule
// finds first. `extension` is what the run adds to a name (".MAP"), or
// nullptr for a text that is no file name.
std::string UnfitReason(std::string_view text, std::size_t at, const char* extension) {
  // The position may be npos, when the byte rule finds nothing to blame; the text is then refused
  // without a cause being named.
  if (at >= text.size()) return "cannot be used";
  const auto byte = static_cast<unsigned char>(text[at]);
  // Control characters are told in words, since quoting one would put it into the message itself.
  if (byte < 32 || byte == 127) return "holds a control character";
  const std::string shown = "holds \"" + std::string(1, text[at]) + "\"";
  // For "e1m1.map" as a map name this gives the advice to leave out the extension. Without an
  // extension, as for a number, a dot falls through to the last, general reason.
  if (text[at] == '.' && extension != nullptr) {
    return shown + ": write the name without its extension (MOLDUX adds " + extension + ")";
  }
  if (std::string_view("/\\:").find(text[at]) != std::string_view::npos) {
    return shown + ", and a name must not reach outside the episode's folder";
  }
  if (std::string_view("&|<>^%").find(text[at]) != std::string_view::npos) {
    return shown + ", which the DOS and Windows command interpreters would act on in the scripts";
  }
  return shown + ", which a DOS file name cannot hold or the script lines would break on";
}

std::string UnfitNameReason(std::string_view name, const char* extension) {
  return UnfitReason(name, FirstUnfitNameByte(name), extension);
}

// For a name refused for its length: the advice when it carries an extension.
std::string ExtensionAdvice(std::string_view name, const char* extension) {
  if (name.find('.') == name.npos) return "";
  return std::string(": write the name without its extension (MOLDUX adds ") + extension + ")";
}

// A map file name that holds a TAB or a double quote ran past the map name
// into the title: the name ends only at a blank.
std::string MapNameAdvice(std::string_view name) {
  // For an entry such as e1m1, a TAB, then "cold" in quotes, the name read includes the TAB and
  // the quoted title, up to the first blank.
  if (name.find_first_of("\t\"") == name.npos) return "";
  return "; the name runs to the first blank, so a blank must stand between the map file name "
         "and its title";
}

// A name that starts with a blank took the separator's place: one character
// stands between the number and the name, and the next is the name's first.
std::string SeparatorAdvice(std::string_view name, const char* number, std::size_t length) {
  // With three characters for the number, "012  foo" is split into "012", one blank as the
  // separator, and the name " foo" with the second blank in front.
  if (name.empty() || name.front() != ' ') return "";
  return std::string("; the ") + number + " takes " + std::to_string(length) +
         " characters and one separator follows, so the name starts at the character after it";
}

std::string ListFullMessage(Cause cause, const DefinitionFieldJudge& judge) {
  // Whatever is not art, map or way is worded as sound, so only the four causes of a full list may
  // come here.
  const char* list = cause == Cause::kTooManyArt    ? "art"
                     : cause == Cause::kTooManyMaps ? "map"
                     : cause == Cause::kTooManyWay  ? "way"
                                                    : "sound";
  const char* tag = cause == Cause::kTooManyArt    ? "[art]"
                    : cause == Cause::kTooManyMaps ? "[map]"
                    : cause == Cause::kTooManyWay  ? "[way]"
                                                   : "[snd]";
  const std::size_t limit = cause == Cause::kTooManyWay ? kMaxWayEntries : kMaxEntriesPerList;
  std::string message = std::string("too many ") + list + " entries: the " + tag +
                        " list already holds " + std::to_string(limit) +
                        ", the most it can, and no entry of any section "
                        "may follow then";
  // The entry that met the full list may belong to another section: after a full art list, even a
  // map entry is refused. The note therefore names the last entry read, not the list that is full.
  // LastEntryNumber counts from 1 and EntryNote from 0.
  const std::size_t number = judge.LastEntryNumber();
  switch (judge.last_entry_section()) {
    case Section::kMap:
      return message + EntryNote(number - 1, "MAP");
    case Section::kArt:
      return message + EntryNote(number - 1, "ART");
    case Section::kSnd:
      return message + EntryNote(number - 1, "SND");
    case Section::kWay:
      return message + EntryNote(number - 1, "WAY");
    case Section::kEpi:
      return message + " (an episode title line)";
    case Section::kNone:
      return message + " (a field before the first tag)";
  }
  return message;
}

// The list and index of the entry the failure names, if the reading has
// its field.
std::optional<EntryAt> FailedEntry(const DefinitionFailure& failure,
                                   const DefinitionFieldJudge& judge) {
  // What this index counts depends on the cause; the cases below pair it with the right list.
  const std::size_t i = failure.entry_index();
  // The index is checked against the fields the judge collected, so an entry it has no field for
  // yields nothing instead of a read past the end.
  auto in = [&](std::size_t count, Section of) -> std::optional<EntryAt> {
    if (i >= count) return std::nullopt;
    return EntryAt{of, i};
  };
  const std::optional<EntryAt> title =
      judge.title() ? std::optional(EntryAt{Section::kEpi, 0}) : std::nullopt;
  switch (failure.cause()) {
    case Cause::kTooManyArt:
    case Cause::kTooManyMaps:
    case Cause::kTooManySounds:
    case Cause::kTooManyWay:
      // For a full list the entry to name is the last one read, in whichever section it stands, so
      // the failure's own index is not used.
      switch (judge.last_entry_section()) {
        case Section::kEpi:
          return title;
        case Section::kNone:
          return std::nullopt;
        default:
          return EntryAt{judge.last_entry_section(), judge.LastEntryNumber() - 1};
      }
    case Cause::kTitleTooLong:
      return title;
    case Cause::kMapFileName:
    case Cause::kMapTitleMissing:
    case Cause::kMapTitleTooLong:
    case Cause::kSongTooLong:
      return in(judge.maps().size(), Section::kMap);
    case Cause::kArtEntryTooLong:
    case Cause::kArtFileName:
      return in(judge.art().size(), Section::kArt);
    case Cause::kSoundEntryTooLong:
    case Cause::kSoundNumberUnreadable:
    case Cause::kSoundNumberTooLow:
    case Cause::kSoundFileName:
      return in(judge.sounds().size(), Section::kSnd);
    case Cause::kWayEntry:
      return in(judge.way().size(), Section::kWay);
    case Cause::kNoMaps:
      return std::nullopt;
  }
  return std::nullopt;
}

// The field FailedEntry names.
const FieldOrigin& FieldAt(const DefinitionFieldJudge& judge, EntryAt entry) {
  // Takes only what FailedEntry returned: the index is then within its list, and for [epi] there
  // is a title to dereference.
  switch (entry.first) {
    case Section::kMap:
      return judge.maps()[entry.second];
    case Section::kArt:
      return judge.art()[entry.second];
    case Section::kSnd:
      return judge.sounds()[entry.second];
    case Section::kWay:
      return judge.way()[entry.second];
    case Section::kEpi:
    case Section::kNone:
      break;
  }
  return *judge.title();
}

// The finding for the run's first error, worded from the failure and the
// entry it names (`failed`, from FailedEntry), with how that entry came
// about.
void ReportFailure(const DefinitionFailure& failure, std::optional<EntryAt> failed,
                   const CheckedDefinition& checked, const DefinitionFieldJudge& judge,
                   FileFindings& findings) {
  const EpisodeDefinition& definition = checked.definition;
  const std::size_t i = failure.entry_index();
  // The offset of the failed entry in the given list, or the start of the file when the judge has
  // no field for it.
  auto at = [&](const std::vector<FieldOrigin>& fields) {
    return i < fields.size() ? fields[i].offset : 0;
  };
  std::uint64_t offset = 0;
  std::string message;
  // Set when the message itself explains the comma, so that the origin note does not explain it a
  // second time.
  bool comma_in_title = false;
  switch (failure.cause()) {
    case Cause::kTooManyArt:
    case Cause::kTooManyMaps:
    case Cause::kTooManySounds:
    case Cause::kTooManyWay:
      offset = judge.last_entry_offset();
      message = ListFullMessage(failure.cause(), judge);
      break;
    case Cause::kTitleTooLong:
      offset = judge.last_entry_offset();
      message = LengthText("episode title", definition.episode_title, kMaxEpisodeTitleLength);
      break;
    case Cause::kMapFileName: {
      offset = at(judge.maps());
      const std::string& name = definition.maps[i].map_file_name;
      const std::string shown = "map file name " + Quoted(name);
      // Length is judged before the bytes: a name that is too long may hold nothing unfit, and the
      // extension is then the likely surplus.
      message = name.size() > kMaxFileNameLength
                    ? LengthText(shown, name, kMaxFileNameLength) + ExtensionAdvice(name, ".MAP")
                    : shown + " " + UnfitNameReason(name, ".MAP");
      message += EntryNote(i, "MAP") + MapNameAdvice(name);
      break;
    }
    case Cause::kMapTitleMissing: {
      offset = at(judge.maps());
      message =
          "map entry has no title in double quotes: a map entry is the map file name, a "
          "blank, the title in double quotes and the song" +
          EntryNote(i, "MAP");
      // One double quote and a comma after it: the comma ended the field
      // inside the title.
      const std::string& text = definition.maps[i].entry_text;
      // The entry e1m1 "cold, dark" song reaches this point as e1m1 "cold, with one quote only and
      // the comma recorded as its end. Without any quote the comma is not to blame for the missing
      // title.
      if (i < judge.maps().size() && judge.maps()[i].ended_by_comma &&
          text.find('"') != text.npos) {
        message +=
            "; a comma on its line ends it inside the title, so the title has no closing "
            "quote: a title cannot hold a comma";
        comma_in_title = true;
      }
      break;
    }
    case Cause::kMapTitleTooLong:
      offset = at(judge.maps());
      message = LengthText("map title", definition.maps[i].title, kMaxMapTitleLength) +
                EntryNote(i, "MAP");
      break;
    case Cause::kSongTooLong: {
      offset = at(judge.maps());
      const std::string& song = definition.maps[i].song;
      message = LengthText("song name " + Quoted(song), song, kMaxSongLength) + EntryNote(i, "MAP");
      // The comment sign is tested before blanks, because a comment such as "; my note" holds
      // blanks too and would get the advice about song names. The song is longer than its limit
      // here, so it has a first character.
      if (song.front() == ';' || song.front() == ':') {
        message += "; a comment cannot follow an entry on its line: put it on a line of its own";
      } else if (song.find_first_of(" \t") != song.npos) {
        message += "; a song is one name, without blanks";
      } else if (song.find('.') != song.npos) {
        message += "; write the song without its extension";
      }
      break;
    }
    case Cause::kArtEntryTooLong: {
      offset = at(judge.art());
      const std::string& text = definition.art[i].entry_text;
      message = LengthText("art entry", text, kMaxArtEntryLength) +
                ": three characters of the TILES number, a separator and the art file name" +
                EntryNote(i, "ART");
      // The art file name starts after the number and one separator. A text that ends earlier has
      // no name to advise about.
      if (text.size() > kTilesSuffixLength + 1) {
        const std::string advice = ExtensionAdvice(text.substr(kTilesSuffixLength + 1), ".ART");
        // The advice starts with a colon, but this message already has one, so a semicolon takes
        // its place.
        if (!advice.empty()) message += ";" + advice.substr(1);
      }
      break;
    }
    case Cause::kArtFileName: {
      offset = at(judge.art());
      const ArtEntry& art = definition.art[i];
      // Leaves out the word TILES, five characters, and keeps the part that the entry gave.
      const std::string suffix = art.tiles_file_name.substr(5);
      // One cause covers both names in the entry. The number is tried first, and the art file name
      // is blamed only when the number holds no unfit byte.
      message = FirstUnfitNameByte(suffix) != std::string::npos
                    ? "TILES number " + Quoted(suffix) + " " + UnfitNameReason(suffix, nullptr)
                    : "art file name " + Quoted(art.art_file_name) + " " +
                          UnfitNameReason(art.art_file_name, ".ART") +
                          SeparatorAdvice(art.art_file_name, "TILES number", kTilesSuffixLength);
      message += EntryNote(i, "ART");
      break;
    }
    case Cause::kSoundEntryTooLong: {
      offset = at(judge.sounds());
      const std::string& text = definition.sounds[i].entry_text;
      message = LengthText("sound entry", text, kMaxSoundEntryLength) +
                ": the five-digit sound number, a separator and the sound file name" +
                EntryNote(i, "SND");
      if (text.size() > kSoundNumberLength + 1) {
        const std::string advice = ExtensionAdvice(text.substr(kSoundNumberLength + 1), ".RAW");
        if (!advice.empty()) message += ";" + advice.substr(1);
      }
      break;
    }
    case Cause::kSoundNumberUnreadable: {
      offset = at(judge.sounds());
      const std::string& text = definition.sounds[i].number_text;
      // The text is read again to tell two cases apart: a number that cannot be read throws and is
      // reported with the reader's own reason, while one that reads was refused for a byte in its
      // text.
      try {
        ReadNumber(text);
        message = "sound number " + Quoted(text) + " " +
                  UnfitReason(text, FirstUnfitNumberByte(text), nullptr) +
                  ", and the sound resource script writes it as it stands";
      } catch (const NumberError& error) {
        message = "sound number " + Quoted(text) + " cannot be read (" + error.what() + ")";
      }
      message += EntryNote(i, "SND");
      break;
    }
    case Cause::kSoundNumberTooLow: {
      offset = at(judge.sounds());
      const std::string& text = definition.sounds[i].number_text;
      // Only a text that reads as a number can be too low, so this reading needs no catch.
      message = "sound number " + Quoted(text) + " is " + ShownNumber(ReadNumber(text)) +
                "; at least " + ShownNumber(kLowestSoundNumber) + EntryNote(i, "SND");
      break;
    }
    case Cause::kSoundFileName: {
      offset = at(judge.sounds());
      const std::string& name = definition.sounds[i].sound_name;
      message = "sound file name " + Quoted(name) + " " + UnfitNameReason(name, ".RAW") +
                SeparatorAdvice(name, "sound number", kSoundNumberLength) + EntryNote(i, "SND");
      break;
    }
    case Cause::kNoMaps:
      offset = judge.end_mark();
      message = "no maps defined: an episode needs at least one map entry under [map]";
      break;
    // The message stays empty here: ReportWayFailure words these findings, once the origin note
    // below is ready for it.
    case Cause::kWayEntry:
      break;
  }
  std::string note;
  if (failed) {
    // A copy, so that clearing the comma flag leaves the judge's own record as it was.
    FieldOrigin origin = FieldAt(judge, *failed);
    if (comma_in_title) origin.ended_by_comma = false;  // said above
    note = OriginNote(origin);
  }
  if (failure.cause() == Cause::kWayEntry) {
    // The failure must really be a WayFailure, as the cast to a reference throws for any other
    // type. It is one because WayFailure passes this cause to its base.
    ReportWayFailure(dynamic_cast<const WayFailure&>(failure), checked, note, findings);
    return;
  }
  if (!note.empty()) message += "; " + note;
  findings.Add(offset, Severity::kError, message);
}

}  // namespace

// Tells whether the name leads to a folder other than the current one, going by its text alone.
// The result decides whether the message about a missing file explains where files are looked for.
bool DefinitionElsewhere(const std::string& name) {
#ifdef _WIN32
  const std::string_view separators = "/\\:";
#else
  const std::string_view separators = "/";
#endif
  const std::size_t last = name.find_last_of(separators);
  if (last == std::string::npos) return false;
  // Keeps the last separator, so the folder part is never empty and its first character can be
  // read.
  std::string_view folder(name.data(), last + 1);
  // A leading separator means a path from the root. The backslash counts only where it is a
  // separator, which the length of the list tells.
  if (folder.front() == '/' || (separators.size() > 1 && folder.front() == '\\')) return true;
  while (!folder.empty()) {
    const std::size_t end = folder.find_first_of(separators);
    const std::string_view component = folder.substr(0, end);
    // Only "." and empty parts stay in the current folder. "./a.def" is left with nothing after
    // "./" and gives false; "sub/../a.def" gives true at "sub", since the parts are not resolved
    // against each other.
    if (!component.empty() && component != ".") return true;
    if (end == std::string_view::npos) break;
    if (folder[end] == ':') return true;  // a drive
    folder.remove_prefix(end + 1);
  }
  return false;
}

CheckedDefinition CheckDefinition(const std::string& name, FileSystem& files,
                                  FileFindings& findings) {
  CheckedDefinition checked;
  checked.read_from_elsewhere = DefinitionElsewhere(name);
  FieldReader reader;
  DefinitionFieldJudge judge(reader, findings);
  DefinitionProgress progress;
  // Keeps the exception object itself, so its real type survives and the cast to WayFailure still
  // works after the catch block. A copy into a DefinitionFailure would lose the reason and the
  // word.
  std::exception_ptr refused;  // a DefinitionFailure, of whichever kind
  try {
    ReadDefinitionFile(name, files, reader, checked.definition, TextCase::kLowered, &judge,
                       &progress);
  } catch (const FileError& error) {
    // Without an open file there are no fields to place or warn about, so the check ends here. A
    // failure later in the file goes on below, and the entries read before it still get their
    // warnings.
    if (error.operation() == FileError::Operation::kOpen) {
      findings.AddForFile(Severity::kError,
                          "cannot open the definition file (" + error.detail() + ")");
      checked.has_error = true;
      return checked;
    }
    findings.Add(reader.FieldStart(), Severity::kError,
                 "cannot read the definition file from here on (" + error.detail() + ")");
  } catch (const EndOfInput&) {
    // An unclosed quote swallows everything after it, the [end] mark included, so the error is
    // placed at that quote, where the mistake is, and not at the end of the file.
    if (judge.unclosed_quote()) {
      findings.Add(*judge.unclosed_quote(), Severity::kError,
                   std::string("the definition ends without its [end] mark: the double quote "
                               "that starts this field has no closing one, so the field takes "
                               "in the rest of the file") +
                       kCutNote);
    } else {
      findings.Add(kEndOfInputOffset, Severity::kError,
                   std::string("the definition ends without its [end] mark") + kCutNote);
    }
  } catch (const DefinitionFailure&) {
    // Reported further down, since the warnings about the entries have to be finished first.
    refused = std::current_exception();
  }
  // Covers every way of stopping early, also those that were reported above without a
  // DefinitionFailure.
  checked.has_error = !progress.complete;
  reader.CloseFile();
  // The offsets stand in the order of the entries, so that the same index serves for a list of the
  // definition and for its offsets.
  for (const FieldOrigin& map : judge.maps()) checked.map_offsets.push_back(map.offset);
  for (const FieldOrigin& art : judge.art()) checked.art_offsets.push_back(art.offset);
  for (const FieldOrigin& sound : judge.sounds()) checked.sound_offsets.push_back(sound.offset);
  for (const FieldOrigin& way : judge.way()) checked.way_offsets.push_back(way.offset);
  // Each list has its own flag, because a refusal in one section can leave another fully decoded
  // and its files can still be checked.
  checked.map_names_decoded = progress.map_file_names;
  checked.art_decoded = progress.art;
  checked.sounds_decoded = progress.sounds;
  // Way entries count as decoded only when the whole definition went through: after a refusal some
  // exits are settled and others are not, and a route drawn from them would mislead.
  checked.way_decoded = progress.complete;
  checked.capitals = judge.title_capitals() || judge.map_title_capitals();
  // The warnings about the entries come first on their lines, the error's
  // note takes the one about the entry it names.
  // A way entry refused for naming a map listed twice says all there is
  // to say about the maps listed twice.
  bool maps_twice_refused = false;
  if (refused) {
    try {
      // Thrown again to get at the failure by reference. It is used only inside this handler,
      // where the reference is sure to be valid.
      std::rethrow_exception(refused);
    } catch (const DefinitionFailure& failure) {
      const auto* way = dynamic_cast<const WayFailure*>(&failure);
      // The cast gives null for every failure that is not about a way entry, which leaves the
      // warnings about maps listed twice switched on.
      maps_twice_refused = way != nullptr && way->reason() == WayFailure::Reason::kMapListedTwice;
      const auto failed = FailedEntry(failure, judge);
      judge.FinishWarnings(failed);
      ReportFailure(failure, failed, checked, judge, findings);
    }
  } else {
    judge.FinishWarnings(std::nullopt);
  }
  // Runs after errors too, and gets the progress to tell how far the decoding came.
  WarnEntries(checked, judge, progress, !maps_twice_refused, findings);
  // The route follows the exits from map to map, so it needs all way entries settled.
  if (checked.way_decoded) WarnRoute(checked, findings);
  return checked;
}

}  // namespace moldux
