#include "diagnostics/asset_check.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "definition/asset_checks.h"

namespace moldux {

namespace {

// The Blood map signature: "BLM" and byte 26, then the version as two bytes,
// minor then major.
constexpr std::string_view kMapSignature("BLM\x1A", 4);
constexpr std::size_t kMapHeadSize = 6;
// An ART header: four 32-bit little-endian numbers, version (1), the number
// of tiles, then the first and last tile number of the file.
constexpr std::size_t kArtHeadSize = 16;
constexpr std::uint32_t kArtVersion = 1;
constexpr std::size_t kWaveHeadSize = 12;

struct TileRange {
  std::int32_t first;
  std::int32_t last;
};

// Up to `size` bytes from the start of the file.
std::string ReadHead(InputFile& file, std::size_t size) {
  std::string head(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const std::size_t now = file.Read(head.data() + got, size - got);
    if (now == 0) break;
    got += now;
  }
  head.resize(got);
  return head;
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

std::optional<TileRange> ArtTileRange(std::string_view head) {
  if (head.size() < kArtHeadSize || LittleEndian32(head, 0) != kArtVersion) return std::nullopt;
  return TileRange{static_cast<std::int32_t>(LittleEndian32(head, 8)),
                   static_cast<std::int32_t>(LittleEndian32(head, 12))};
}

std::string RangeText(TileRange range) {
  return std::to_string(range.first) + " to " + std::to_string(range.last);
}

std::optional<std::string> JudgeMap(std::string_view head) {
  if (head.substr(0, kMapSignature.size()) != kMapSignature) {
    return "does not start with the Blood map signature (\"BLM\" and byte 26), so it is not a "
           "Blood map and the game cannot load it";
  }
  if (head.size() < kMapHeadSize) {
    return std::string("ends after the Blood map signature, without the map version");
  }
  const int minor = static_cast<unsigned char>(head[4]);
  const int major = static_cast<unsigned char>(head[5]);
  if (major == 6 || major == 7) return std::nullopt;
  std::string version = std::to_string(major);
  version += minor < 10 ? ".0" : ".";
  version += std::to_string(minor);
  return "is map version " + version + ", and Blood loads versions 6 and 7 (retail maps are 7.00)";
}

bool IsWave(std::string_view head) {
  return head.size() == kWaveHeadSize && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
}

// A cutscene's video must start as a Smacker file (SMK2 or SMK4), its sound
// as a WAV file.
std::optional<std::string> JudgeCutscene(std::string_view name, std::string_view head) {
  if (name.ends_with(".SMK")) {
    if (head.starts_with("SMK2") || head.starts_with("SMK4")) return std::nullopt;
    return std::string(
        "does not start as a Smacker video (\"SMK2\" or \"SMK4\"), so the game cannot show it");
  }
  if (IsWave(head)) return std::nullopt;
  return std::string(
      "does not start as a WAV file (\"RIFF\", then \"WAVE\"), so the game cannot play it");
}

bool IsUnnamed(const AssetFile& asset) { return asset.name.front() == '.'; }

class AssetJudge {
 public:
  AssetJudge(const CheckedDefinition& checked, FileSystem& files, FileFindings& definition_findings,
             FileFindings& later_missing, std::vector<Finding>& findings)
      : checked_(checked),
        files_(files),
        definition_findings_(definition_findings),
        later_missing_(later_missing),
        findings_(findings) {}

  void Judge(const AssetFile& asset) {
    std::unique_ptr<InputFile> file;
    try {
      file = files_.OpenForReading(asset.name);
    } catch (const FileError&) {
      // Any failure to open is a missing file, as in a run, which looks for
      // them only once the definition holds no error.
      if (!checked_.has_error) {
        ReportMissing(asset);
      } else if (!IsUnnamed(asset)) {
        WarnNameNote(asset);
      }
      return;
    }
    WarnNameNote(asset);
    if (IsUnnamed(asset)) return;  // looked for only, as the run does
    FileFindings findings(asset.name, files_.NameInFolder(asset.name));
    const std::string upper = ToUpperAscii(asset.name);
    if (judged_.insert(upper).second) {
      std::optional<std::string> problem;
      try {
        problem = JudgeContent(asset, *file);
      } catch (const FileError& error) {
        problem = "cannot be read (" + error.detail() + ")";
      }
      if (problem) findings.Add(0, Severity::kWarning, "the file " + *problem);
    }
    if (asset.kind == AssetFile::Kind::kArt) {
      const auto range = art_ranges_.find(upper);
      if (range != art_ranges_.end() && range->second) {
        const std::optional<std::string> problem =
            CompareTiles(checked_.definition.art[asset.entry_index], upper, *range->second);
        if (problem) findings.Add(0, Severity::kWarning, "the file " + *problem);
      }
    }
    findings.MoveTo(files_, findings_);
  }

 private:
  // The run stops at the first missing file, in the order of AssetFiles; the
  // further ones are reported after the definition's findings, so that the
  // first error shown is the run's.
  void ReportMissing(const AssetFile& asset) {
    const EntryPlace place = PlaceOf(asset);
    std::string message =
        asset.name + " not found in the folder" + EntryNote(asset.entry_index, place.section);
    if (const NameNote* note = NoteOf(asset)) message += "; " + note->text;
    if (checked_.read_from_elsewhere) {
      message +=
          "; MOLDUX looks for the files a definition names in the current folder, not beside "
          "the definition";
    }
    (any_missing_ ? later_missing_ : definition_findings_)
        .Add(place.offset, Severity::kError, std::move(message));
    any_missing_ = true;
  }

  // The note about an entry's name, when the file is there or is not
  // looked for: a warning at the entry.
  void WarnNameNote(const AssetFile& asset) {
    const NameNote* note = NoteOf(asset);
    if (note == nullptr) return;
    const EntryPlace place = PlaceOf(asset);
    definition_findings_.Add(place.offset, Severity::kWarning,
                             note->text + EntryNote(asset.entry_index, place.section));
  }

  // Where the entry that names `asset` starts, and its section's name.
  struct EntryPlace {
    std::uint64_t offset;
    const char* section;
  };
  EntryPlace PlaceOf(const AssetFile& asset) const {
    const std::size_t i = asset.entry_index;
    switch (asset.kind) {
      case AssetFile::Kind::kMap:
        return {checked_.map_offsets[i], "MAP"};
      case AssetFile::Kind::kArt:
        return {checked_.art_offsets[i], "ART"};
      case AssetFile::Kind::kSound:
        return {checked_.sound_offsets[i], "SND"};
      case AssetFile::Kind::kCutscene:
        return {checked_.way_offsets[i], "WAY"};
    }
    return {0, ""};
  }

  const NameNote* NoteOf(const AssetFile& asset) const {
    for (const NameNote& note : checked_.name_notes) {
      if (note.kind == asset.kind && note.entry_index == asset.entry_index) return &note;
    }
    return nullptr;
  }

  std::optional<std::string> JudgeContent(const AssetFile& asset, InputFile& file) {
    switch (asset.kind) {
      case AssetFile::Kind::kMap:
        return JudgeMap(ReadHead(file, kMapHeadSize));
      case AssetFile::Kind::kArt:
        return JudgeArt(ToUpperAscii(asset.name), ReadHead(file, kArtHeadSize));
      case AssetFile::Kind::kSound:
        return JudgeSound(file);
      case AssetFile::Kind::kCutscene:
        return JudgeCutscene(asset.name, ReadHead(file, kWaveHeadSize));
    }
    return std::nullopt;
  }

  // The art file must be an ART file; its tile range is kept for the
  // comparison with the stock file of each entry that names it.
  std::optional<std::string> JudgeArt(const std::string& upper, std::string_view head) {
    const std::optional<TileRange> range = ArtTileRange(head);
    art_ranges_[upper] = range;
    if (!range) {
      return std::string(
          "has no ART header (its first 32-bit little-endian number, the version, is 1 in an "
          "ART file), so the game cannot read its tiles");
    }
    return std::nullopt;
  }

  // When the stock TILES file that the entry replaces is in the folder, both
  // must hold the same tiles. Each pair of files is compared once.
  std::optional<std::string> CompareTiles(const ArtEntry& art, const std::string& upper,
                                          TileRange range) {
    const std::string tiles_name = ToUpperAscii(art.tiles_file_name) + ".ART";
    if (upper == tiles_name) return std::nullopt;
    if (!compared_.insert(upper + "/" + tiles_name).second) return std::nullopt;
    std::optional<TileRange> stock;
    try {
      std::unique_ptr<InputFile> tiles = files_.OpenForReading(tiles_name);
      stock = ArtTileRange(ReadHead(*tiles, kArtHeadSize));
    } catch (const FileError&) {
      return std::nullopt;  // no stock file to compare with
    }
    if (!stock || (stock->first == range.first && stock->last == range.last)) {
      return std::nullopt;
    }
    return "holds tiles " + RangeText(range) + ", but " + files_.NameInFolder(tiles_name) +
           ", which it replaces, holds tiles " + RangeText(*stock);
  }

  std::optional<std::string> JudgeSound(InputFile& file) {
    const char* const kFormat = "the game plays raw 8-bit unsigned mono samples at 22050 Hz";
    if (file.Length() == 0)
      return "is empty, so the sound is silent (" + std::string(kFormat) + ")";
    if (IsWave(ReadHead(file, kWaveHeadSize))) {
      return "is a WAV file, but " + std::string(kFormat) +
             ", so its header and samples come out as noise";
    }
    return std::nullopt;
  }

  const CheckedDefinition& checked_;
  FileSystem& files_;
  FileFindings& definition_findings_;
  FileFindings& later_missing_;
  std::vector<Finding>& findings_;
  bool any_missing_ = false;
  std::set<std::string> judged_;    // upper-case names of the files judged
  std::set<std::string> compared_;  // art and stock file pairs compared
  std::map<std::string, std::optional<TileRange>> art_ranges_;  // of each art file judged
};

}  // namespace

void CheckAssetFiles(const CheckedDefinition& checked, FileSystem& files,
                     FileFindings& definition_findings, FileFindings& later_missing,
                     std::vector<Finding>& findings) {
  AssetJudge judge(checked, files, definition_findings, later_missing, findings);
  for (const AssetFile& asset : AssetFiles(checked.definition)) {
    // An entry with an empty name (a map entry without a blank before its
    // title) names no file of its own: after a definition error it is not
    // looked for at all.
    if (IsUnnamed(asset) && checked.has_error) continue;
    const bool decoded = asset.kind == AssetFile::Kind::kMap     ? checked.map_names_decoded
                         : asset.kind == AssetFile::Kind::kArt   ? checked.art_decoded
                         : asset.kind == AssetFile::Kind::kSound ? checked.sounds_decoded
                                                                 : checked.way_decoded;
    if (decoded) judge.Judge(asset);
  }
}

}  // namespace moldux
