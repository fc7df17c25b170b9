#include "scripts/zip_script.h"

#include <string>

#include "console/file_text_output.h"

namespace moldux {

void WriteZipScript(const EpisodeDefinition& definition, const OutputNames& names,
                    FileSystem& files) {
  FileTextOutput script(files, names.zip_script_name);
  const std::string prefix = "PKZIP " + names.project_name + "! ";
  auto line = [&script](const std::string& text) {
    script.WriteText(text);
    script.EndLine();
  };
  line(prefix + names.episode_ini_name);
  line(prefix + names.launch_script_name);
  for (const SoundEntry& sound : definition.sounds) line(prefix + sound.sound_name + ".RAW");
  for (const ArtEntry& art : definition.art) line(prefix + art.art_file_name + ".ART");
  for (const MapEntry& map : definition.maps) line(prefix + map.map_file_name + ".MAP");
  line(prefix + names.sound_resource_script_name);
  line("CLS");
  line("@ECHO OFF");
  for (int i = 0; i < 9; ++i) line("echo.");
  line("echo                      KLOSTAVIN says: PROJECT HAS BEEN ZIPPED!");
  for (int i = 0; i < 3; ++i) line("echo.");
  line("echo                            hit any key to close window");
  // "nul" is the DOS null device; "null" would leave a stray file behind.
  line("pause>nul");
  script.Close();
}

}  // namespace moldux
