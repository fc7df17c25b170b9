#include "episode/episode_ini.h"

#include <cstddef>
#include <optional>
#include <string>

#include "definition/map_exits.h"
#include "episode/quote_file.h"
#include "output/banner.h"
#include "output/file_text_output.h"

namespace moldux {

namespace {

const char* const kSectionRule = ";--------------------------------";

// The map's number without its sign position: 1 to 9 as one digit, 10 to 26
// as two.
std::string MapNumberText(int number) { return StrForm(number, NumberKind::kSingle).substr(1); }

void NumberLine(TextOutput& ini, const std::string& label, int number) {
  ini.WriteText(label);
  ini.PrintNumber(number, NumberKind::kSingle);
  ini.EndLine();
}

void CutsceneLines(TextOutput& ini, const std::optional<Cutscene>& cutscene, char letter) {
  if (!cutscene) return;
  ini.WriteLine(std::string("CutScene") + letter + " = " + VideoFileName(*cutscene));
  ini.WriteLine(std::string("CutWav") + letter + " = " + SoundFileName(*cutscene));
}

// The exits count maps from 1, as the Map keys do; a key left out is a
// missing exit (EndingA: the end of the episode).
void ExitLines(TextOutput& ini, const WrittenExits& exits) {
  if (exits.normal) NumberLine(ini, "EndingA = ", static_cast<int>(*exits.normal) + 1);
  if (exits.secret) NumberLine(ini, "EndingB = ", static_cast<int>(*exits.secret) + 1);
}

}  // namespace

void WriteEpisodeIni(const EpisodeDefinition& definition, const OutputNames& names,
                     TextOutput& reference_output, FileSystem& files, Clock& clock,
                     int& quote_files, TextCase text_case) {
  FileTextOutput ini(files, names.episode_ini_name);
  WriteBanner(BannerStyle::kSemicolon, ini, clock);
  ini.EndLine();
  ini.WriteLine("[EPISODE1]");
  ini.WriteLine("Title = " + OnOneLine(definition.episode_title));
  const int map_count = static_cast<int>(definition.maps.size());
  for (int i = 1; i <= map_count; ++i) {
    ini.WriteLine("Map" + MapNumberText(i) + " = " + definition.maps[i - 1].map_file_name);
  }
  CutsceneLines(ini, definition.opening, 'A');
  CutsceneLines(ini, definition.closing, 'B');
  if (definition.bloodbath_only) ini.WriteLine("BloodBathOnly = 1");
  ini.EndLine();
  for (int i = 1; i <= map_count; ++i) {
    const MapEntry& map = definition.maps[i - 1];
    ini.WriteLine(kSectionRule);
    NumberLine(ini, ";             MAP", i);
    ini.WriteLine(kSectionRule);
    ini.WriteLine("[" + map.map_file_name + "]");
    ini.WriteLine("Title = " + map.title);
    if (!map.song.empty()) ini.WriteLine("Song = " + map.song);
    ExitLines(ini, ExitsOf(definition, static_cast<std::size_t>(i - 1)));
    if (map.track != 0) NumberLine(ini, "Track = ", map.track);
    try {
      if (ProcessQuoteFile(i, map, ini, reference_output, files, text_case)) {
        ++quote_files;
      }
    } catch (const FileError&) {
      // A write failed while the quote file was read: it counts as
      // processed, so the end steps keep the reference file as it stands.
      ++quote_files;
      throw;
    }
    ini.EndLine();
  }
  ini.Close();
}

}  // namespace moldux
