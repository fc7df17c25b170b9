/*
 * Words findings about the [way] section: one error for an entry that was refused, or warnings
 * about a section that decoded. The error's wording follows the failure's reason, and the entry
 * text is split again to quote the word at fault. The warnings come from the exits of the maps,
 * searched forward from map 1 and backward from the end, and then from the entries one by one. Map
 * and entry indexes count from 0 here and are shown from 1; the offset lists in CheckedDefinition
 * share those indexes.
 */
#include "diagnostics/route_check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_names.h"
#include "base/number_forms.h"
#include "definition/entry_limits.h"
#include "definition/map_exits.h"
#include "diagnostics/finding.h"

namespace moldux {

namespace {

using Kind = WayEntry::Kind;
using Reason = WayFailure::Reason;

// What an entry of each kind is, as the findings explain it.
std::string FormOf(Kind kind) {
  switch (kind) {
    case Kind::kExit:
      return "an exit is the map, \"exit\" and the map it leads to (or \"end\")";
    case Kind::kSecretExit:
      return "a secret exit is the map, \"secret\" and the map it leads to (or \"end\")";
    case Kind::kTrack:
      return "a track is the map, \"track\" and the CD track, 1 to 99";
    case Kind::kOpening:
      return "an opening is \"episode opens\", the video and its sound, without .SMK and .WAV";
    case Kind::kClosing:
      return "a closing is \"episode closes\", the video and its sound, without .SMK and .WAV";
    case Kind::kBloodBathOnly:
      return "\"episode bloodbath\" stands alone";
  }
  return "";
}

const char* const kKinds =
    "a way entry is a map, then exit, secret or track and what it leads to or plays, or "
    "\"episode\", then opens, closes or bloodbath";

std::string WhatIsGiven(const WayEntry& entry, const EpisodeDefinition& definition) {
  // A lambda, so that map_index is used only for the kinds that belong to a map; cutscene and
  // bloodbath entries never index the map list.
  const auto map = [&] { return definition.maps[entry.map_index].map_file_name; };
  switch (entry.kind) {
    case Kind::kExit:
      return "the exit of map " + map();
    case Kind::kSecretExit:
      return "the secret exit of map " + map();
    case Kind::kTrack:
      return "the CD track of map " + map();
    case Kind::kOpening:
      return "the opening cutscene";
    case Kind::kClosing:
      return "the closing cutscene";
    case Kind::kBloodBathOnly:
      return "\"episode bloodbath\"";
  }
  return "";
}

// Exits and tracks are set once per map, so tracks for two different maps do not clash; the other
// kinds are set once per episode, so two openings clash whatever video they name.
bool SameSetting(const WayEntry& a, const WayEntry& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Kind::kExit:
    case Kind::kSecretExit:
    case Kind::kTrack:
      return a.map_index == b.map_index;
    default:
      return true;
  }
}

// The tests run from the most telling reason to the least: a name that is too long only because of
// its extension is told to drop the extension, not to get shorter.
std::string NameReason(const std::string& what, const std::string& name) {
  if (name.find('.') != std::string::npos) {
    return what + " " + Quoted(name) + " holds \".\": write the name without its extension";
  }
  if (name.size() > kMaxFileNameLength) {
    return what + " " + Quoted(name) + " is " + std::to_string(name.size()) +
           " characters long; at most " + std::to_string(kMaxFileNameLength) +
           ", without its extension";
  }
  const std::size_t at = FirstUnfitNameByte(name);
  // A position at or past the end means that no single byte is at fault, so only the general
  // wording is left.
  if (at >= name.size()) return what + " " + Quoted(name) + " cannot be used";
  const auto byte = static_cast<unsigned char>(name[at]);
  if (IsControlByte(byte)) return what + " " + Quoted(name) + " holds a control character";
  std::string reason = what + " " + Quoted(name) + " holds \"" + std::string(1, name[at]) + "\"";
  return reason + ", which a DOS file name cannot hold or the script lines would break on";
}

// Which ports drop map `number` of an episode, when any does.
std::optional<std::string> PortsDropping(std::size_t number) {
  static_assert(kMaxEntriesPerList <= kMapsNBloodHolds, "every map is within NBlood's 64");
  // `number` counts from 1. With the limits the texts name, map 15 gives nothing, map 16 the
  // BloodGDX text and map 17 the longer one; the assertion above lets that last text cover every
  // higher number.
  if (number <= kMapsBloodGdxHolds) return std::nullopt;
  if (number <= kMapsMostPortsHold) {
    return std::string(
        "BloodGDX drops: it holds 15 maps per episode (the original game and Raze hold 16, NBlood "
        "64)");
  }
  return std::string(
      "the original game, Raze, BloodGDX and NBlood without its extensions drop: they hold 16 "
      "maps per episode (BloodGDX 15), and only NBlood with its extensions holds 64");
}

std::string MapNamed(const EpisodeDefinition& definition, std::size_t index) {
  return "map " + std::to_string(index + 1) + " (" + definition.maps[index].map_file_name + ")";
}

// The warning about way entry `i` of a decoded definition, if any.
std::optional<std::string> EntryWarning(const EpisodeDefinition& definition, std::size_t i) {
  const WayEntry& entry = definition.way[i];
  switch (entry.kind) {
    case Kind::kExit:
    case Kind::kSecretExit: {
      const std::string exit =
          (entry.kind == Kind::kExit ? "the exit of " : "the secret exit of ") +
          MapNamed(definition, entry.map_index);
      // The target's map index is used only when the exit does not end the episode.
      if (!entry.target.ends_episode) {
        const std::optional<std::string> dropping = PortsDropping(entry.target.map_index + 1);
        if (!dropping) return std::nullopt;
        return exit + " leads to " + MapNamed(definition, entry.target.map_index) + ", which " +
               *dropping;
      }
      if (entry.kind == Kind::kExit) return std::nullopt;
      // An empty normal exit means that this map's normal exit ends the episode; the wording below
      // depends on it, because the secret exit can borrow a normal exit only when that leads to a
      // map.
      const std::optional<std::size_t> normal = ExitsOf(definition, entry.map_index).normal;
      const std::string why =
          " is given as \"end\", but the ports cannot end an episode by a secret exit: without "
          "EndingB, NBlood and BloodGDX go on with the first map";
      return normal ? exit + why + ", so the INI gives it the normal exit, " +
                          MapNamed(definition, *normal) + "; let the normal exit end the episode"
                    : exit + why +
                          ", and the INI has no EndingB, as the normal exit ends the "
                          "episode; give the secret exit a map";
    }
    case Kind::kBloodBathOnly:
      return std::string(
          "\"episode bloodbath\" offers the episode only in BloodBath, the multiplayer game, "
          "and it is the definition's only episode: the single-player game does not offer it "
          "(Raze hides it from its menu)");
    default:
      return std::nullopt;
  }
}

}  // namespace

void ReportWayFailure(const WayFailure& failure, const CheckedDefinition& checked,
                      const std::string& origin_note, FileFindings& findings) {
  const EpisodeDefinition& definition = checked.definition;
  const std::size_t i = failure.entry_index();
  const WayEntry& entry = definition.way[i];
  const std::uint64_t offset = i < checked.way_offsets.size() ? checked.way_offsets[i] : 0;
  // One word more than the longest entry may have is kept, while the count below covers the whole
  // text, so the message can give the true number.
  const std::vector<std::string_view> words = WayWords(entry.entry_text, kMostWayWords + 1);
  const std::size_t word_count = WayWordCount(entry.entry_text);
  const std::size_t w = failure.word_index();
  // The index can lie past the last word, as when a word is missing; the quoted word is then
  // empty.
  const std::string word = w < words.size() ? std::string(words[w]) : std::string();
  const std::string upper = ToUpperAscii(word);
  std::vector<std::uint64_t> others;
  std::string message;
  switch (failure.reason()) {
    case Reason::kWordMissing:
    case Reason::kTooManyWords:
      // With fewer than two words there is no kind word to go by, so the message lists the kinds
      // instead of explaining one form.
      message = "way entry " + Quoted(entry.entry_text) + " has " + std::to_string(word_count) +
                (word_count == 1 ? " word" : " words") + "; " +
                (word_count < 2 ? std::string(kKinds) : FormOf(entry.kind));
      break;
    case Reason::kUnknownWord:
      // Word 1 names the kind. Any other index means that the first word does not suit the kind:
      // an entry that starts with a map name and goes on with "opens" is told to start with
      // "episode".
      message = w == 1 ? Quoted(word) + " is no kind of way entry: " + kKinds
                       : "an entry with " + Quoted(words[1]) + " starts with \"episode\", not " +
                             Quoted(word);
      break;
    case Reason::kMapNotListed:
      message = "map " + Quoted(upper) + " is not in the [map] section";
      break;
    case Reason::kMapListedTwice: {
      message = "map " + upper + " is listed twice in the [map] section, on line " + kOtherLine +
                " and line " + kOtherLine + ", so the INI could not tell the two apart";
      // Stops at two offsets, one for each kOtherLine in the message and in the same order; a
      // third listing of the map is not mentioned.
      for (std::size_t m = 0; m < definition.maps.size() && others.size() < 2; ++m) {
        if (definition.maps[m].map_file_name == upper) others.push_back(checked.map_offsets[m]);
      }
      break;
    }
    case Reason::kEndIsAMap: {
      message = std::string(
                    "\"end\" ends the episode, but the [map] section lists a map END too, "
                    "on line ") +
                kOtherLine + ": give that map another name";
      for (std::size_t m = 0; m < definition.maps.size(); ++m) {
        if (definition.maps[m].map_file_name != "END") continue;
        others.push_back(checked.map_offsets[m]);
        break;
      }
      break;
    }
    case Reason::kTrackOutOfRange:
      message = "track " + Quoted(word) + " is not a whole number from " +
                std::to_string(kLowestTrack) + " to " + std::to_string(kHighestTrack);
      break;
    case Reason::kGivenTwice: {
      message = WhatIsGiven(entry, definition) + " is given before, by entry ";
      // Only earlier entries are searched, and the first match completes the message: if entry 5
      // repeats entry 2, it ends with "by entry 2 on line" and the place of entry 2.
      for (std::size_t j = 0; j < i; ++j) {
        if (!SameSetting(definition.way[j], entry)) continue;
        message += std::to_string(j + 1) + " on line " + kOtherLine;
        others.push_back(checked.way_offsets[j]);
        break;
      }
      break;
    }
    case Reason::kFileName:
      message = NameReason(w == 2 ? "video file name" : "sound file name", upper);
      break;
    case Reason::kWavNameNumber:
      message = "sound file name " + Quoted(upper) +
                " starts with a number, and the ports read a cutscene's sound first as a "
                "resource number: give the file a name that starts with a letter";
      break;
  }
  message += EntryNote(i, "WAY");
  if (!origin_note.empty()) message += "; " + origin_note;
  findings.Add(offset, Severity::kError, message, std::move(others));
}

void WarnRoute(const CheckedDefinition& checked, FileFindings& findings) {
  const EpisodeDefinition& definition = checked.definition;
  if (definition.way.empty()) return;
  const std::size_t count = definition.maps.size();
  // Indexed like the maps. An empty normal exit stands for the end of the episode, while an empty
  // secret exit adds no route.
  std::vector<WrittenExits> exits;
  for (std::size_t i = 0; i < count; ++i) exits.push_back(ExitsOf(definition, i));

  // Forward from map 1 by any exit; backward from the maps whose normal exit
  // ends the episode.
  std::vector<bool> reached(count, false);
  std::vector<std::size_t> todo = {0};
  reached[0] = true;
  while (!todo.empty()) {
    const std::size_t map = todo.back();
    todo.pop_back();
    for (const std::optional<std::size_t>& next : {exits[map].normal, exits[map].secret}) {
      if (!next) continue;
      // A map is marked before it is pushed, so it enters the list at most once and exits that
      // form a loop cannot keep the search running.
      if (reached[*next]) continue;
      reached[*next] = true;
      todo.push_back(*next);
    }
  }
  std::vector<bool> finishes(count, false);
  // Passes repeat until one adds no map; marks are only ever set, so this ends. With exits 1 to 2,
  // 2 to 3 and 3 to the end, the first pass marks map 3, the second map 2, the third map 1, and
  // the fourth changes nothing.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (finishes[i]) continue;
      const WrittenExits& next = exits[i];
      // The test for an empty normal exit must come first, as it guards the dereference after it.
      finishes[i] =
          !next.normal || finishes[*next.normal] || (next.secret && finishes[*next.secret]);
      changed = changed || finishes[i];
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::string> causes;
    if (!reached[i]) {
      bool any_exit = false;
      // Whatever leads to an unreached map is unreached itself, or the search would have marked
      // its target. A map whose only incoming exit is its own also counts here. An empty exit
      // equals no index.
      for (const WrittenExits& from : exits)
        any_exit = any_exit || from.normal == i || from.secret == i;
      causes.push_back(any_exit
                           ? "the player can never reach it: only maps the player cannot reach "
                             "lead to it"
                           : "the player can never reach it: no exit leads to it");
    }
    // Independent of the first cause: a map can be out of reach and also have no way to the end,
    // and both then share one warning.
    if (!finishes[i]) causes.push_back("no path of exits leads from it to the end of the episode");
    if (causes.empty()) continue;
    std::string message =
        "map " + std::to_string(i + 1) + " (" + definition.maps[i].map_file_name + "): ";
    for (std::size_t c = 0; c < causes.size(); ++c) message += (c == 0 ? "" : "; and ") + causes[c];
    findings.Add(checked.map_offsets[i], Severity::kWarning, message);
  }
  // Entry warnings are added after all map warnings, each at its own entry's offset.
  for (std::size_t i = 0; i < definition.way.size(); ++i) {
    const std::optional<std::string> warning = EntryWarning(definition, i);
    if (warning)
      findings.Add(checked.way_offsets[i], Severity::kWarning, *warning + EntryNote(i, "WAY"));
  }
}

}  // namespace moldux
