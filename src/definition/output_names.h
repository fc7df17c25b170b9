// The names of the generated files, all formed from the project name in
// capitals and a fixed suffix, all in the current folder.
#ifndef MOLDUX_DEFINITION_OUTPUT_NAMES_H_
#define MOLDUX_DEFINITION_OUTPUT_NAMES_H_

#include <string>

namespace moldux {

struct OutputNames {
  std::string project_name;                // 1 to 7 bytes as accepted, ASCII letters in capitals
  std::string launch_script_name;          // project name + "#.BAT"
  std::string episode_ini_name;            // project name + "!.INI"
  std::string map_editor_script_name;      // project name + "$.BAT"
  std::string art_editor_script_name;      // project name + "!.BAT"
  std::string sound_resource_script_name;  // project name + "!.RSF"
  std::string reference_file_name;         // project name + "#.TXT"
  std::string zip_script_name;             // project name + "Z.BAT"
  std::string archive_name;                // project name + "!.ZIP", what the zip script makes
};

// The name of the reference file of a project name as it stands.
inline std::string ReferenceFileName(const std::string& project_name) {
  return project_name + "#.TXT";
}

// Turns the project name into capitals and forms every output name from it.
OutputNames DeriveOutputNames(const std::string& project_name);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_OUTPUT_NAMES_H_
