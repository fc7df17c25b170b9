#include "scripts/zip_script.h"

#include <string>

#include "console/file_text_output.h"

namespace moldux {

std::vector<std::string> ZipScriptFileNames(const EpisodeDefinition& definition,
                                            const OutputNames& names) {
  std::vector<std::string> packed = {names.episode_ini_name, names.launch_script_name};
  for (const SoundEntry& sound : definition.sounds) packed.push_back(sound.sound_name + ".RAW");
  for (const ArtEntry& art : definition.art) packed.push_back(art.art_file_name + ".ART");
  for (const MapEntry& map : definition.maps) packed.push_back(map.map_file_name + ".MAP");
  packed.push_back(names.sound_resource_script_name);
  return packed;
}

void WriteZipScript(const EpisodeDefinition& definition, const OutputNames& names,
                    FileSystem& files) {
  FileTextOutput script(files, names.zip_script_name);
  const std::string prefix = "PKZIP " + names.project_name + "! ";
  for (const std::string& name : ZipScriptFileNames(definition, names)) {
    script.WriteLine(prefix + name);
  }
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
