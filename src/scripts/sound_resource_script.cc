#include "scripts/sound_resource_script.h"

#include <memory>
#include <string>

#include "output/file_text_output.h"

namespace moldux {

namespace {

// 150 is the sound's priority and 5 its format (22050 Hz); 0x10000 is the
// playback-rate multiplier in 16.16 fixed point, so the sound plays at the
// rate its format sets.
const char* const kResourceNumbers = ": 150, 0x10000, 0x0, 5, -1, ";

std::string ResourceLine(const SoundEntry& sound) {
  return "RESOURCE \"" + sound.sound_name + ".RAW\"; " +
         SoundDataStatement(sound, sound.number_text);
}

}  // namespace

std::string SoundDataStatement(const SoundEntry& sound, std::string_view number) {
  const std::string& name = sound.sound_name;
  return "DATA \"" + name + ".SFX\" as " + std::string(number) + kResourceNumbers + "\"" + name +
         "\";";
}

std::vector<std::uint64_t> WriteSoundResourceScript(const EpisodeDefinition& definition,
                                                    const OutputNames& names, FileSystem& files) {
  std::vector<std::uint64_t> lengths;
  if (definition.sounds.empty()) return lengths;
  FileTextOutput script(files, names.sound_resource_script_name);
  for (const SoundEntry& sound : definition.sounds) {
    script.WriteText(ResourceLine(sound));
    script.EndLine();
    script.EndLine();
    std::unique_ptr<InputFile> raw = files.OpenForReading(sound.sound_name + ".RAW");
    lengths.push_back(raw->Length());
  }
  script.Close();
  return lengths;
}

}  // namespace moldux
