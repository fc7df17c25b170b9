/*
 * Every name is built on one capitalised stem, so "ab1" gives AB1#.BAT and AB1!.INI.
 */
#include "definition/output_names.h"

#include "base/number_forms.h"

namespace moldux {

OutputNames DeriveOutputNames(const std::string& project_name) {
  OutputNames names;
  names.project_name = ToUpperAscii(project_name);
  // This refers into names, so project_name must be set first and stay unchanged until the last
  // name is formed.
  const std::string& stem = names.project_name;
  names.launch_script_name = stem + "#.BAT";
  names.episode_ini_name = stem + "!.INI";
  names.map_editor_script_name = stem + "$.BAT";
  names.art_editor_script_name = stem + "!.BAT";
  names.sound_resource_script_name = stem + "!.RSF";
  names.reference_file_name = ReferenceFileName(stem);
  names.zip_script_name = stem + "Z.BAT";
  names.archive_name = stem + "!.ZIP";
  return names;
}

}  // namespace moldux
