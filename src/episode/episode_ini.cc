#include "episode/episode_ini.h"

#include <string>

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
  ini.EndLine();
  for (int i = 1; i <= map_count; ++i) {
    const MapEntry& map = definition.maps[i - 1];
    ini.WriteLine(kSectionRule);
    NumberLine(ini, ";             MAP", i);
    ini.WriteLine(kSectionRule);
    ini.WriteLine("[" + map.map_file_name + "]");
    ini.WriteLine("Title = " + map.title);
    if (!map.song.empty()) ini.WriteLine("Song = " + map.song);
    if (i < map_count) {
      NumberLine(ini, "EndingA = ", i + 1);
      NumberLine(ini, "EndingB = ", i + 1);
    }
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
