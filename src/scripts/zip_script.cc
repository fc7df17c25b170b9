/*
 * Builds the batch script line by line: one archiver call per packed file, then a closing banner
 * that waits for a key.
 */
#include "scripts/zip_script.h"

#include <string>

#include "definition/packed_files.h"
#include "output/file_text_output.h"

namespace moldux {

void WriteZipScript(const EpisodeDefinition& definition, const OutputNames& names,
                    FileSystem& files) {
  FileTextOutput script(files, names.zip_script_name);
  const std::string prefix = "PKZIP " + names.project_name + "! ";
  // PackedFileNames alone decides which files are packed and in what order. With project name ABC,
  // the file PIER.ART gives the line PKZIP ABC! PIER.ART.
  for (const std::string& name : PackedFileNames(definition, names)) {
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
