/*
 * Writes the DOS batch scripts that put the custom art in place, start one program and then undo
 * the renames. The launch and map editor scripts share one writer and differ in file name and
 * start line, while the art editor script is put together separately from the same swap helpers.
 * The two helpers must stay exact inverses: each rename made before the program starts is undone
 * after it ends, or the stock files would keep their .BAK names.
 */
#include "scripts/launch_scripts.h"

#include <string>

#include "output/banner.h"
#include "output/file_text_output.h"

namespace moldux {

namespace {

// Blood's stock TILES file goes to .BAK and the custom art takes its name.
void SwapInLines(TextOutput& script, const EpisodeDefinition& definition) {
  // The stock file has to move away first, because REN does not overwrite an existing name. With
  // TILES015 and MYART the lines are REN TILES015.ART TILES015.BAK, then REN MYART.ART
  // TILES015.ART.
  for (const ArtEntry& art : definition.art) {
    script.WriteLine("REN " + art.tiles_file_name + ".ART " + art.tiles_file_name + ".BAK");
    script.WriteLine("REN " + art.art_file_name + ".ART " + art.tiles_file_name + ".ART");
  }
}

// The custom art gets its own name back and the stock file returns.
void SwapBackLines(TextOutput& script, const EpisodeDefinition& definition) {
  // Within a pair the order is reversed: the custom art must give up the TILES name before the
  // .BAK file can take it again.
  for (const ArtEntry& art : definition.art) {
    script.WriteLine("REN " + art.tiles_file_name + ".ART " + art.art_file_name + ".ART");
    script.WriteLine("REN " + art.tiles_file_name + ".BAK " + art.tiles_file_name + ".ART");
  }
}

// The launch and map editor scripts differ only in the program they start.
void WriteStartScript(const std::string& file_name, const std::string& start_line,
                      const EpisodeDefinition& definition, const OutputNames& names,
                      FileSystem& files, Clock& clock) {
  // One flag governs both the BARF line and the restore lines, so a script without sounds never
  // deletes SOUNDS.RFF.
  const bool with_sounds = !definition.sounds.empty();
  FileTextOutput script(files, file_name);
  WriteBanner(BannerStyle::kDoubleColon, script, clock);
  script.WriteLine("CLS");
  script.WriteLine("@ECHO OFF");
  SwapInLines(script, definition);
  if (with_sounds) script.WriteLine("BARF SOUNDS.RFF @" + names.sound_resource_script_name);
  script.WriteLine(start_line);
  script.WriteLine("CLS");
  script.WriteLine("@ECHO OFF");
  SwapBackLines(script, definition);
  if (with_sounds) {
    // The changed file is deleted first so that its name is free for the rename.
    script.WriteLine("DEL SOUNDS.RFF");
    script.WriteLine("REN SOUNDS.BAK SOUNDS.RFF");
  }
  script.WriteLine("ECHO Original Blood files restored!");
  script.WriteLine("ECHO.");
  script.Close();
}

}  // namespace

void WriteLaunchScript(const EpisodeDefinition& definition, const OutputNames& names,
                       FileSystem& files, Clock& clock) {
  WriteStartScript(names.launch_script_name, "BLOOD -INI " + names.episode_ini_name, definition,
                   names, files, clock);
}

void WriteMapEditorScript(const EpisodeDefinition& definition, const OutputNames& names,
                          FileSystem& files, Clock& clock) {
  // Without maps the name stays empty and the start line is just MAPEDIT and a blank; front() must
  // not be called on an empty list.
  const std::string first_map =
      definition.maps.empty() ? std::string() : definition.maps.front().map_file_name;
  WriteStartScript(names.map_editor_script_name, "MAPEDIT " + first_map, definition, names, files,
                   clock);
}

void WriteArtEditorScript(const EpisodeDefinition& definition, const OutputNames& names,
                          FileSystem& files, Clock& clock) {
  // This check comes before the output is constructed, so no script is begun for an episode
  // without art.
  if (definition.art.empty()) return;
  // WriteStartScript is not used here because it would add the sound lines whenever the definition
  // has sounds.
  FileTextOutput script(files, names.art_editor_script_name);
  WriteBanner(BannerStyle::kDoubleColon, script, clock);
  script.WriteLine("CLS");
  script.WriteLine("@ECHO OFF");
  SwapInLines(script, definition);
  script.WriteLine("EDITART");
  script.WriteLine("CLS");
  script.WriteLine("@ECHO OFF");
  SwapBackLines(script, definition);
  script.WriteLine("ECHO Original Blood files restored!");
  script.WriteLine("ECHO.");
  script.Close();
}

}  // namespace moldux
