#include "archive/ports_archive.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

#include "archive/zip_archive.h"
#include "base/number_forms.h"
#include "base/run_failure.h"
#include "definition/number_rule.h"
#include "definition/packed_files.h"
#include "scripts/sound_resource_script.h"

namespace moldux {

namespace {

using Source = PortsArchiveMember::Source;

// A sound entry message in the form of the definition's own.
[[noreturn]] void FailSound(std::string_view first_text, std::size_t index) {
  throw RunFailure(std::string(first_text) +
                   PrintForm(static_cast<double>(index + 1), NumberKind::kSingle) +
                   "under SND section)");
}

// The plain digits of the sound number's value. The decoder has read the
// number and found it 12000 or more.
std::string PlainDigits(const SoundEntry& sound, std::size_t index) {
  const double value = ReadNumber(sound.number_text);
  if (value != std::floor(value)) FailSound(" Sound number not whole (entry", index);
  if (value > kLargestPortsSoundNumber)
    FailSound(" Sound number too high for the ports (entry", index);
  return std::to_string(static_cast<std::uint32_t>(value));
}

}  // namespace

std::string PortsArchiveName(const OutputNames& names) { return names.project_name + "@.ZIP"; }

std::string PortsSoundScriptName(const OutputNames& names) { return names.project_name + "!.RFS"; }

std::vector<PortsArchiveMember> PortsArchiveMembers(const EpisodeDefinition& definition,
                                                    const OutputNames& names) {
  std::vector<PortsArchiveMember> members;
  // Names as the folder and the ports match them: without regard to case.
  std::set<std::string> seen;
  auto add = [&](std::string name, std::string file, Source source) {
    if (seen.insert(ToUpperAscii(name)).second) {
      members.push_back({std::move(name), std::move(file), source});
    }
  };
  add(names.episode_ini_name, names.episode_ini_name, Source::kFile);
  for (const MapEntry& map : definition.maps) {
    add(map.map_file_name + ".MAP", map.map_file_name + ".MAP", Source::kFile);
  }
  // The launch script renames each art file onto its TILES name; a second
  // rename onto a name already taken, or of a file already moved, fails. A
  // file whose rename failed is still there for a later entry's.
  std::set<std::string> moved_art;
  for (const ArtEntry& art : definition.art) {
    const std::string file = art.art_file_name + ".ART";
    const std::string moved = ToUpperAscii(file);
    const std::string tiles = ToUpperAscii(art.tiles_file_name) + ".ART";
    if (moved_art.contains(moved) || seen.contains(tiles)) continue;
    moved_art.insert(moved);
    add(tiles, file, Source::kFile);
  }
  for (const SoundEntry& sound : definition.sounds) {
    add(sound.sound_name + ".RAW", sound.sound_name + ".RAW", Source::kFile);
  }
  // A song the folder does not hold names one of the game's own. One with a
  // folder part or a drive names no file of the folder: looked for, it would
  // bring in a file from outside under a member name that reaches outside.
  for (const MapEntry& map : definition.maps) {
    if (map.song.empty() || map.song.find_first_of("/\\:") != std::string::npos) continue;
    const std::string song = ToUpperAscii(map.song) + ".MID";
    add(song, song, Source::kFileIfPresent);
  }
  for (const std::string& name : CutsceneFileNames(definition)) add(name, name, Source::kFile);
  if (!definition.sounds.empty()) add(PortsSoundScriptName(names), "", Source::kSoundScript);
  return members;
}

void CheckPortsSoundNumbers(const EpisodeDefinition& definition) {
  for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
    PlainDigits(definition.sounds[i], i);
  }
}

std::string PortsSoundScript(const EpisodeDefinition& definition) {
  std::string script;
  for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
    const SoundEntry& sound = definition.sounds[i];
    // Alone on its line: a reader that goes on at the next line after a
    // statement loses nothing.
    script += SoundDataStatement(sound, PlainDigits(sound, i));
    script += "\r\n";
  }
  return script;
}

void WritePortsArchive(const EpisodeDefinition& definition, const OutputNames& names,
                       FileSystem& files, Clock& clock) {
  const std::string archive_name = PortsArchiveName(names);
  const std::string sound_script = PortsSoundScript(definition);
  WriteZipFile(files, archive_name, DosTimestampOf(clock.Now()), [&](ZipWriter& zip) {
    for (const PortsArchiveMember& member : PortsArchiveMembers(definition, names)) {
      if (member.source == Source::kSoundScript) {
        zip.Add(member.name, sound_script);
        continue;
      }
      std::unique_ptr<InputFile> input;
      try {
        input = files.OpenForReading(member.file);
      } catch (const FileError& error) {
        // Not there for the run's own presence rule, which opens a file too.
        if (member.source == Source::kFileIfPresent &&
            error.operation() == FileError::Operation::kOpen) {
          continue;
        }
        throw;
      }
      zip.Add(member.name, *input);
    }
  });
}

}  // namespace moldux
