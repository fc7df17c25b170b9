#include "scripts/sound_resource_script.h"

#include <memory>
#include <string>

#include "console/file_text_output.h"

namespace moldux {

namespace {

// 150 is the sound's priority and 5 its format (22050 Hz); 0x10000 is the
// playback-rate multiplier in 16.16 fixed point, so the sound plays at the
// rate its format sets.
const char* const kResourceNumbers = ": 150, 0x10000, 0x0, 5, -1, ";

std::string ResourceLine(const SoundEntry& sound) {
  const std::string& name = sound.sound_name;
  return "RESOURCE \"" + name + ".RAW\"; DATA \"" + name + ".SFX\" as " + sound.number_text +
         kResourceNumbers + "\"" + name + "\";";
}

}  // namespace

void WriteSoundResourceScript(EpisodeDefinition& definition, const OutputNames& names,
                              FileSystem& files) {
  if (definition.sounds.empty()) return;
  FileTextOutput script(files, names.sound_resource_script_name);
  for (SoundEntry& sound : definition.sounds) {
    script.WriteText(ResourceLine(sound));
    script.EndLine();
    script.EndLine();
    std::unique_ptr<InputFile> raw = files.OpenForReading(sound.sound_name + ".RAW");
    sound.byte_length = raw->Length();
  }
  script.Close();
}

}  // namespace moldux
