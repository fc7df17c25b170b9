#include "diagnostics/definition_check.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

#include "base/number_forms.h"
#include "definition/definition_failure.h"
#include "definition/definition_input.h"
#include "definition/entry_decoder.h"
#include "definition/entry_limits.h"
#include "definition/number_rule.h"
#include "diagnostics/line_numbers.h"
#include "diagnostics/route_check.h"

namespace moldux {

namespace {

using Cause = DefinitionFailure::Cause;
using Section = DefinitionSection;

// What the game ports read of an episode.
constexpr std::size_t kMapsBloodGdxReads = 15;
constexpr std::size_t kMapsNBloodReads = 16;

const char* const kTagList =
    "the tags are [epi], [map], [art], [snd], [way] and [end], and only their first five "
    "characters count";

// Records where the fields start as the run's reader sorts them, and warns
// about fields that look like tags but are not.
class FieldRecorder : public DefinitionObserver {
 public:
  FieldRecorder(CheckedDefinition& checked, FileFindings& findings)
      : checked_(checked), findings_(findings) {}

  void TagRead(Section section, std::uint64_t offset) override {
    if (section == Section::kEpi && !first_epi_tag_) first_epi_tag_ = offset;
  }

  void EntryRead(Section section, std::string_view field, std::uint64_t offset) override {
    last_entry_section_ = section;
    last_entry_offset_ = offset;
    switch (section) {
      case Section::kMap:
        checked_.map_offsets.push_back(offset);
        break;
      case Section::kArt:
        checked_.art_offsets.push_back(offset);
        break;
      case Section::kSnd:
        checked_.sound_offsets.push_back(offset);
        break;
      case Section::kWay:
        checked_.way_offsets.push_back(offset);
        break;
      case Section::kEpi:
        ++title_lines_;
        break;
      case Section::kNone:
        ++untagged_fields_;
        break;
    }
    if (field.front() == '[') WarnNotATag(section, field, offset);
  }

  void EndMarkRead(std::uint64_t offset) override { end_mark_ = offset; }

  std::uint64_t first_epi_tag() const { return first_epi_tag_.value_or(0); }
  std::uint64_t end_mark() const { return end_mark_; }
  Section last_entry_section() const { return last_entry_section_; }
  std::uint64_t last_entry_offset() const { return last_entry_offset_; }
  // Map entries that look like a tag, by index: the handle of their warning
  // in the findings, or nothing when it is only counted.
  const std::map<std::size_t, std::optional<std::size_t>>& map_tag_warnings() const {
    return map_tag_warnings_;
  }

  // The number the last entry field has in its section, from 1.
  std::size_t LastEntryNumber() const {
    switch (last_entry_section_) {
      case Section::kMap:
        return checked_.map_offsets.size();
      case Section::kArt:
        return checked_.art_offsets.size();
      case Section::kSnd:
        return checked_.sound_offsets.size();
      case Section::kWay:
        return checked_.way_offsets.size();
      case Section::kEpi:
        return title_lines_;
      case Section::kNone:
        return untagged_fields_;
    }
    return 0;
  }

 private:
  void WarnNotATag(Section section, std::string_view field, std::uint64_t offset) {
    std::string message = Quoted(field) + " is not a tag, so ";
    switch (section) {
      case Section::kMap:
        message += "it is read as a map entry of the [map] section";
        break;
      case Section::kArt:
        message += "it is read as an art entry of the [art] section";
        break;
      case Section::kSnd:
        message += "it is read as a sound entry of the [snd] section";
        break;
      case Section::kWay:
        message += "it is read as a way entry of the [way] section";
        break;
      case Section::kEpi:
        message += "it is read as the episode title in the [epi] section";
        break;
      case Section::kNone:
        message += "it is passed over, like everything before the first tag";
        break;
    }
    message += std::string(" (") + kTagList + ")";
    if (section != Section::kMap) {
      findings_.Add(offset, Severity::kWarning, std::move(message));
      return;
    }
    // A map entry may be warned about again, for the ports' map count: that
    // joins this line.
    map_tag_warnings_[checked_.map_offsets.size() - 1] =
        findings_.AddExtensible(offset, Severity::kWarning, std::move(message));
  }

  CheckedDefinition& checked_;
  FileFindings& findings_;
  std::optional<std::uint64_t> first_epi_tag_;
  std::uint64_t end_mark_ = 0;
  Section last_entry_section_ = Section::kNone;
  std::uint64_t last_entry_offset_ = 0;
  std::size_t title_lines_ = 0;
  std::size_t untagged_fields_ = 0;
  std::map<std::size_t, std::optional<std::size_t>> map_tag_warnings_;
};

std::string Number(std::size_t value) { return std::to_string(value); }

// A number read from a file as the messages show it: its STR form without
// the blank of the sign position.
std::string EntryNote(std::size_t index, const char* section) {
  return " (entry " + Number(index + 1) + " under the " + section + " section)";
}

std::string LengthText(const std::string& what, std::string_view text, std::size_t limit) {
  return what + " is " + Number(text.size()) + " characters long; at most " + Number(limit);
}

// Why the run refuses a name or number text, in words: the byte its rule
// finds first.
std::string UnfitReason(std::string_view text, std::size_t at) {
  if (at >= text.size()) return "cannot be used";
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 32 || byte == 127) return "holds a control character";
  const std::string shown = "holds \"" + std::string(1, text[at]) + "\"";
  if (std::string_view("/\\:").find(text[at]) != std::string_view::npos) {
    return shown + ", and a name must not reach outside the episode's folder";
  }
  if (std::string_view("&|<>^%").find(text[at]) != std::string_view::npos) {
    return shown + ", which the DOS and Windows command interpreters would act on in the scripts";
  }
  return shown + ", which a DOS file name cannot hold or the script lines would break on";
}

std::string UnfitNameReason(std::string_view name) {
  return UnfitReason(name, FirstUnfitNameByte(name));
}

std::string ListFullMessage(Cause cause, const FieldRecorder& recorder) {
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
                        " list already holds " + Number(limit) +
                        ", the most it can, and no entry of any section "
                        "may follow then";
  const std::size_t number = recorder.LastEntryNumber();
  switch (recorder.last_entry_section()) {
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

// The finding for the run's first error, worded from the failure and the
// entry it names.
void ReportFailure(const DefinitionFailure& failure, const CheckedDefinition& checked,
                   const FieldRecorder& recorder, FileFindings& findings) {
  const EpisodeDefinition& definition = checked.definition;
  const std::size_t i = failure.entry_index();
  auto at = [&](const std::vector<std::uint64_t>& offsets) {
    return i < offsets.size() ? offsets[i] : 0;
  };
  std::uint64_t offset = 0;
  std::string message;
  switch (failure.cause()) {
    case Cause::kTooManyArt:
    case Cause::kTooManyMaps:
    case Cause::kTooManySounds:
    case Cause::kTooManyWay:
      offset = recorder.last_entry_offset();
      message = ListFullMessage(failure.cause(), recorder);
      break;
    case Cause::kTitleTooLong:
      offset = recorder.last_entry_offset();
      message = LengthText("episode title", definition.episode_title, kMaxEpisodeTitleLength);
      break;
    case Cause::kMapFileName: {
      offset = at(checked.map_offsets);
      const std::string& name = definition.maps[i].map_file_name;
      message = name.size() > kMaxFileNameLength
                    ? LengthText("map file name " + Quoted(name), name, kMaxFileNameLength)
                    : "map file name " + Quoted(name) + " " + UnfitNameReason(name);
      message += EntryNote(i, "MAP");
      break;
    }
    case Cause::kMapTitleMissing:
      offset = at(checked.map_offsets);
      message =
          "map entry has no title in double quotes: a map entry is the map file name, a "
          "blank, the title in double quotes and the song" +
          EntryNote(i, "MAP");
      break;
    case Cause::kMapTitleTooLong:
      offset = at(checked.map_offsets);
      message = LengthText("map title", definition.maps[i].title, kMaxMapTitleLength) +
                EntryNote(i, "MAP");
      break;
    case Cause::kSongTooLong:
      offset = at(checked.map_offsets);
      message = LengthText("song name " + Quoted(definition.maps[i].song), definition.maps[i].song,
                           kMaxSongLength) +
                EntryNote(i, "MAP");
      break;
    case Cause::kArtEntryTooLong:
      offset = at(checked.art_offsets);
      message = LengthText("art entry", definition.art[i].entry_text, kMaxArtEntryLength) +
                ": three characters of the TILES number, a separator and the art file name" +
                EntryNote(i, "ART");
      break;
    case Cause::kArtFileName: {
      offset = at(checked.art_offsets);
      const ArtEntry& art = definition.art[i];
      const std::string suffix = art.tiles_file_name.substr(5);
      message = FirstUnfitNameByte(suffix) != std::string::npos
                    ? "TILES number " + Quoted(suffix) + " " + UnfitNameReason(suffix)
                    : "art file name " + Quoted(art.art_file_name) + " " +
                          UnfitNameReason(art.art_file_name);
      message += EntryNote(i, "ART");
      break;
    }
    case Cause::kSoundEntryTooLong:
      offset = at(checked.sound_offsets);
      message = LengthText("sound entry", definition.sounds[i].entry_text, kMaxSoundEntryLength) +
                ": the five-digit sound number, a separator and the sound file name" +
                EntryNote(i, "SND");
      break;
    case Cause::kSoundNumberUnreadable: {
      offset = at(checked.sound_offsets);
      const std::string& text = definition.sounds[i].number_text;
      try {
        ReadNumber(text);
        message = "sound number " + Quoted(text) + " " +
                  UnfitReason(text, FirstUnfitNumberByte(text)) +
                  ", and the sound resource script writes it as it stands";
      } catch (const NumberError& error) {
        message = "sound number " + Quoted(text) + " cannot be read (" + error.what() + ")";
      }
      message += EntryNote(i, "SND");
      break;
    }
    case Cause::kSoundNumberTooLow: {
      offset = at(checked.sound_offsets);
      const std::string& text = definition.sounds[i].number_text;
      message = "sound number " + Quoted(text) + " is " + ShownNumber(ReadNumber(text)) +
                "; at least " + ShownNumber(kLowestSoundNumber) + EntryNote(i, "SND");
      break;
    }
    case Cause::kSoundFileName: {
      offset = at(checked.sound_offsets);
      const std::string& name = definition.sounds[i].sound_name;
      message =
          "sound file name " + Quoted(name) + " " + UnfitNameReason(name) + EntryNote(i, "SND");
      break;
    }
    case Cause::kNoMaps:
      offset = recorder.end_mark();
      message = "no maps defined: an episode needs at least one map entry under [map]";
      break;
    case Cause::kWayEntry:
      ReportWayFailure(dynamic_cast<const WayFailure&>(failure), checked, findings);
      return;
  }
  findings.Add(offset, Severity::kError, message);
}

// One line per map: a map that looks like a tag has the count joined to that
// warning.
void WarnMapCount(const CheckedDefinition& checked, const FieldRecorder& recorder,
                  FileFindings& findings) {
  const std::size_t count = checked.definition.maps.size();
  for (std::size_t i = kMapsBloodGdxReads; i < count; ++i) {
    const std::string map = "map " + Number(i + 1) + " of " + Number(count);
    std::string message =
        i < kMapsNBloodReads
            ? map +
                  ": BloodGDX reads 15 maps per episode and drops it (NBlood and Raze "
                  "read 16)"
            : map +
                  ": no port reads it (NBlood and Raze read 16 maps per episode, "
                  "BloodGDX 15)";
    const auto tag = recorder.map_tag_warnings().find(i);
    if (tag == recorder.map_tag_warnings().end()) {
      findings.Add(checked.map_offsets[i], Severity::kWarning, std::move(message));
    } else if (tag->second) {
      findings.Extend(*tag->second, "; " + message);
    }  // else the tag warning is only counted, and this is part of it
  }
}

void WarnSharedTiles(const CheckedDefinition& checked, FileFindings& findings) {
  const std::vector<ArtEntry>& art = checked.definition.art;
  for (std::size_t i = 0; i < art.size(); ++i) {
    const std::string tiles = ToUpperAscii(art[i].tiles_file_name);
    for (std::size_t j = 0; j < i; ++j) {
      if (ToUpperAscii(art[j].tiles_file_name) != tiles) continue;
      findings.Add(checked.art_offsets[i], Severity::kWarning,
                   "art entry " + Number(i + 1) + " replaces " + tiles + ".ART, as entry " +
                       Number(j + 1) + " on line " + kOtherLine +
                       " does: only the first art file reaches the game (DOS will not rename a "
                       "file onto a name that is taken)",
                   checked.art_offsets[j]);
      break;
    }
  }
}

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
    std::vector<std::string> causes;
    std::vector<std::uint64_t> others;
    if (!FivePlainDigits(sound.number_text)) {
      causes.push_back("sound number " + Quoted(sound.number_text) +
                       " is not five plain digits: the sound resource script gets it as it "
                       "stands, where the archiver expects a whole number");
    }
    const double number = ReadNumber(sound.number_text);
    for (std::size_t j = 0; j < i; ++j) {
      if (ReadNumber(sounds[j].number_text) != number) continue;
      causes.push_back("sound number " + ShownNumber(number) + " is given before, by entry " +
                       Number(j + 1) + " on line " + kOtherLine +
                       ": the game can play only one sound under one number");
      others.push_back(checked.sound_offsets[j]);
      break;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (sounds[j].sound_name != sound.sound_name) continue;
      causes.push_back("sound file " + sound.sound_name + ".RAW is named before, by entry " +
                       Number(j + 1) + " on line " + kOtherLine +
                       ": the sound archive takes a file once, so one of the two numbers may be "
                       "left without its sound");
      others.push_back(checked.sound_offsets[j]);
      break;
    }
    if (causes.empty()) continue;
    std::string message;
    for (const std::string& cause : causes) message += (message.empty() ? "" : "; ") + cause;
    findings.Add(checked.sound_offsets[i], Severity::kWarning, message + EntryNote(i, "SND"),
                 std::move(others));
  }
}

void WarnTitle(const EpisodeDefinition& definition, const FieldRecorder& recorder,
               FileFindings& findings) {
  if (definition.episode_title.find_first_not_of(' ') != std::string::npos) return;
  findings.Add(recorder.first_epi_tag(), Severity::kWarning,
               definition.episode_title.empty()
                   ? "the episode has no title: the INI gets an empty \"Title =\" line"
                   : "the episode title is blank: the INI gets a \"Title =\" line with only "
                     "blanks");
}

}  // namespace

CheckedDefinition CheckDefinition(const std::string& name, FileSystem& files,
                                  FileFindings& findings) {
  CheckedDefinition checked;
  FieldRecorder recorder(checked, findings);
  FieldReader reader;
  DefinitionProgress progress;
  try {
    ReadDefinitionFile(name, files, reader, checked.definition, TextCase::kLowered, &recorder,
                       &progress);
  } catch (const FileError& error) {
    if (error.operation() == FileError::Operation::kOpen) {
      findings.AddForFile(Severity::kError,
                          "cannot open the definition file (" + error.detail() + ")");
      checked.has_error = true;
      return checked;
    }
    findings.Add(reader.FieldStart(), Severity::kError,
                 "cannot read the definition file from here on (" + error.detail() + ")");
  } catch (const EndOfInput&) {
    findings.Add(kEndOfInputOffset, Severity::kError,
                 std::string("the definition ends without its [end] mark") + kCutNote);
  } catch (const DefinitionFailure& failure) {
    ReportFailure(failure, checked, recorder, findings);
  }
  checked.has_error = !progress.complete;
  reader.CloseFile();
  const bool read_to_end_mark = progress.sections_read;
  checked.map_names_decoded = progress.map_file_names;
  checked.art_decoded = progress.art;
  checked.sounds_decoded = progress.sounds;
  checked.way_decoded = progress.complete;
  if (read_to_end_mark) WarnTitle(checked.definition, recorder, findings);
  if (read_to_end_mark) WarnMapCount(checked, recorder, findings);
  if (checked.art_decoded) WarnSharedTiles(checked, findings);
  if (checked.sounds_decoded) WarnSounds(checked, findings);
  if (checked.way_decoded) WarnRoute(checked, findings);
  return checked;
}

}  // namespace moldux
