/*
 * Starts the reference sheet of an episode: a banner, then a table of sound durations and a table
 * of map exits, each left out when the definition has nothing for it. The output is handed back
 * still open, so the caller can add more text below the tables. Whether the sheet is worth keeping
 * is a separate question, answered by KeepsReferenceFile; opening the sheet does not ask it.
 */
#include "scripts/reference_file.h"

#include <cstddef>
#include <optional>
#include <string>

#include "definition/map_exits.h"
#include "output/banner.h"

namespace moldux {

namespace {

const char* const kTableRule = "--------------------------------";

// Raw sound data plays 22050 bytes a second; the sheet counts tenths.
constexpr double kBytesPerTenth = 2205.0;

// The sounds with their durations in tenths of a second.
void WriteDurationsTable(const EpisodeDefinition& definition,
                         const std::vector<std::uint64_t>& sound_lengths, TextOutput& reference) {
  reference.EndLine();
  reference.WriteLine(kTableRule);
  reference.WriteLine("        SOUND DURATIONS");
  reference.WriteLine(kTableRule);
  reference.WriteLine("  number  name       time");
  for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
    const SoundEntry& sound = definition.sounds[i];
    // Lengths are matched to sounds by position. A list that is too short is accepted, and the
    // sounds beyond its end are shown with length 0.
    const std::uint64_t length = i < sound_lengths.size() ? sound_lengths[i] : 0;
    reference.WriteText("  " + sound.number_text + "   " + sound.sound_name);
    reference.ColumnTab(21);
    reference.PrintNumber(static_cast<double>(SoundDuration(length)), NumberKind::kInteger);
    reference.EndLine();
  }
}

// A map an exit leads to, or "end" where the INI leaves the key out.
std::string ExitText(const EpisodeDefinition& definition, const std::optional<std::size_t>& map) {
  // No value means that there is no target map, which differs from index 0, the first map.
  if (!map) return "end";
  // Maps are indexed from 0 but numbered from 1 on the sheet: index 2 with the file name CP03
  // gives "3 CP03". The index must lie within definition.maps, as it is not checked here. The
  // blank that StrForm leaves for the sign is removed, since the text already starts at its
  // column.
  return WithoutSignBlank(StrForm(static_cast<double>(*map + 1), NumberKind::kSingle)) + " " +
         definition.maps[*map].map_file_name;
}

// Every map with the maps its exits lead to, as the INI gives them.
void WriteExitsTable(const EpisodeDefinition& definition, TextOutput& reference) {
  reference.EndLine();
  reference.WriteLine(kTableRule);
  reference.WriteLine("        EPISODE EXITS");
  reference.WriteLine(kTableRule);
  reference.WriteText("  map");
  reference.ColumnTab(8);
  reference.WriteText("name");
  reference.ColumnTab(18);
  reference.WriteText("exit");
  reference.ColumnTab(30);
  reference.WriteLine("secret exit");
  for (std::size_t i = 0; i < definition.maps.size(); ++i) {
    // The exits are worked out for each map by ExitsOf, so this table holds no exit rules of its
    // own.
    const WrittenExits exits = ExitsOf(definition, i);
    reference.WriteText("  ");
    reference.PrintNumber(static_cast<double>(i + 1), NumberKind::kSingle);
    reference.ColumnTab(8);
    reference.WriteText(definition.maps[i].map_file_name);
    reference.ColumnTab(18);
    reference.WriteText(ExitText(definition, exits.normal));
    reference.ColumnTab(30);
    reference.WriteLine(ExitText(definition, exits.secret));
  }
}

}  // namespace

// Any one of the three reasons is enough: with no quote files and no sounds, a single entry in
// definition.way still keeps the sheet.
bool KeepsReferenceFile(const EpisodeDefinition& definition, int quote_files) {
  return quote_files != 0 || !definition.sounds.empty() || !definition.way.empty();
}

std::int64_t SoundDuration(std::uint64_t byte_length) {
  // The division is done in floating point so that the fraction reaches the rounding: 55125 bytes
  // give 25 tenths, or 2.5 seconds, and 4000 bytes give about 1.81, which rounds to 2.
  return RoundToInt(static_cast<double>(byte_length) / kBytesPerTenth);
}

std::unique_ptr<FileTextOutput> OpenReferenceFile(const EpisodeDefinition& definition,
                                                  const std::vector<std::uint64_t>& sound_lengths,
                                                  const OutputNames& names, FileSystem& files,
                                                  Clock& clock) {
  auto reference = std::make_unique<FileTextOutput>(files, names.reference_file_name);
  WriteBanner(BannerStyle::kSemicolon, *reference, clock);
  // The order of these two calls is the order of the tables on the sheet. Skipping a call also
  // leaves out the table's heading.
  if (!definition.sounds.empty()) WriteDurationsTable(definition, sound_lengths, *reference);
  if (!definition.way.empty()) WriteExitsTable(definition, *reference);
  // Ownership passes to the caller, and the output has not been closed at this point.
  return reference;
}

}  // namespace moldux
