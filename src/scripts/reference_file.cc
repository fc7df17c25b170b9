#include "scripts/reference_file.h"

#include <string>

#include "output/banner.h"

namespace moldux {

namespace {

const char* const kTableRule = "--------------------------------";

// Raw sound data plays 22050 bytes a second; the sheet counts tenths.
constexpr double kBytesPerTenth = 2205.0;

}  // namespace

std::int64_t SoundDuration(std::uint64_t byte_length) {
  return RoundToInt(static_cast<double>(byte_length) / kBytesPerTenth);
}

std::unique_ptr<FileTextOutput> OpenReferenceFile(const EpisodeDefinition& definition,
                                                  const std::vector<std::uint64_t>& sound_lengths,
                                                  const OutputNames& names, FileSystem& files,
                                                  Clock& clock) {
  auto reference = std::make_unique<FileTextOutput>(files, names.reference_file_name);
  WriteBanner(BannerStyle::kSemicolon, *reference, clock);
  if (definition.sounds.empty()) return reference;
  reference->EndLine();
  reference->WriteLine(kTableRule);
  reference->WriteLine("        SOUND DURATIONS");
  reference->WriteLine(kTableRule);
  reference->WriteLine("  number  name       time");
  for (std::size_t i = 0; i < definition.sounds.size(); ++i) {
    const SoundEntry& sound = definition.sounds[i];
    const std::uint64_t length = i < sound_lengths.size() ? sound_lengths[i] : 0;
    reference->WriteText("  " + sound.number_text + "   " + sound.sound_name);
    reference->ColumnTab(21);
    reference->PrintNumber(static_cast<double>(SoundDuration(length)), NumberKind::kInteger);
    reference->EndLine();
  }
  return reference;
}

}  // namespace moldux
