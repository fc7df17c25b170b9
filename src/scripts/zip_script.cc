#include "scripts/zip_script.h"

#include <string>

#include "console/file_text_output.h"

namespace moldux {

void WriteZipScript(const EpisodeDefinition& definition, const OutputNames& names,
                    FileSystem& files) {
  FileTextOutput script(files, names.zip_script_name);
  const std::string prefix = "PKZIP " + names.project_name + "! ";
  script.WriteLine(prefix + names.episode_ini_name);
  script.WriteLine(prefix + names.launch_script_name);
  for (const SoundEntry& sound : definition.sounds)
    script.WriteLine(prefix + sound.sound_name + ".RAW");
  for (const ArtEntry& art : definition.art) script.WriteLine(prefix + art.art_file_name + ".ART");
  for (const MapEntry& map : definition.maps) script.WriteLine(prefix + map.map_file_name + ".MAP");
  script.WriteLine(prefix + names.sound_resource_script_name);
  script.WriteLine("CLS");
  script.WriteLine("@ECHO OFF");
  for (int i = 0; i < 9; ++i) script.WriteLine("echo.");
  script.WriteLine("echo                      KLOSTAVIN says: PROJECT HAS BEEN ZIPPED!");
  for (int i = 0; i < 3; ++i) script.WriteLine("echo.");
  script.WriteLine("echo                            hit any key to close window");
  // "nul" is the DOS null device; "null" would leave a stray file behind.
  script.WriteLine("pause>nul");
  script.Close();
}

}  // namespace moldux
