#include "scripts/reference_file.h"

#include <string>

#include "episode/banner.h"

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
  for (const SoundEntry& sound : definition.sounds) {
    reference->WriteText("  " + sound.number_text + "   " + sound.sound_name);
    reference->ColumnTab(21);
    reference->PrintNumber(static_cast<double>(SoundDuration(sound.byte_length)),
                           NumberKind::kInteger);
    reference->EndLine();
  }
  return reference;
}

}  // namespace moldux
