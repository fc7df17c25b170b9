/*
 * Draws the run's screens as coloured text through one ConsoleOutput. The console keeps its
 * current colour between calls, so each helper depends on the colour left by the code before it
 * and has to leave the one its successor expects. A screen starts with TitleBar, which clears the
 * display and ends in light grey; the usage text and the summary are written below it. Nothing
 * here flushes the console, so that is up to the caller.
 */
#include "driver/screens.h"

#include <string>

#include "archive/ports_archive.h"
#include "scripts/reference_file.h"

namespace moldux {

namespace {

void CountLine(ConsoleOutput& console, std::string_view label, double count) {
  console.WriteText(label);
  console.PrintNumber(count, NumberKind::kSingle);
  console.EndLine();
}

// An archive's line: its name in yellow, what it is in light grey.
void ArchiveLine(ConsoleOutput& console, const std::string& name, std::string_view description) {
  console.SetColours(kYellow, kBlack);
  console.WriteText("     ");
  console.WriteText(name);
  console.SetColours(kLightGrey, kBlack);
  console.WriteText(description);
  console.EndLine();
}

// Expects yellow to be set already for the name, and sets it again at the end so that calls can
// follow one another. An empty description leaves the line with the name alone.
void FileLine(ConsoleOutput& console, const std::string& name, std::string_view description) {
  console.WriteText("     ");
  console.WriteText(name);
  if (!description.empty()) {
    console.SetColours(kLightGrey, kBlack);
    console.WriteText(description);
  }
  console.EndLine();
  console.SetColours(kYellow, kBlack);
}

}  // namespace

void TitleBar(ConsoleOutput& console) {
  const std::string title = kTitleText;
  // Centres the title on 80 columns: its 49 characters give 40 - 24.5 = 15.5, rounded to column
  // 16. The title must stay short enough to keep this at 1 or more, because column - 1 becomes an
  // unsigned count below.
  const int column = static_cast<int>(RoundToInt(40.0 - static_cast<double>(title.size()) / 2.0));
  console.Clear();
  if (console.CanPosition()) {
    console.SetColours(kYellow, kRed);
    console.WriteLine(std::string(ConsoleOutput::kScreenWidth, ' '));
    // Writing the bar has moved the cursor on, so it goes back to row 1 to put the title over the
    // bar.
    console.MoveCursor(1, column);
  } else {
    console.WriteText(std::string(static_cast<std::size_t>(column - 1), ' '));
  }
  console.WriteLine(title);
  console.SetColours(kLightGrey, kBlack);
  console.EndLine();
}

void ErrorLine(ConsoleOutput& console) {
  console.SetColours(kYellow, kRed);
  console.WriteText(" <<< ERROR >>> ");
  console.SetColours(kLightGrey, kBlack);
}

// Relies on the light grey that TitleBar leaves, so it must be called after it.
void UsageScreen(ConsoleOutput& console) {
  console.WriteText("  Usage: ");
  console.SetColours(kYellow, kBlack);
  console.WriteLine("MOLDUX [filename].DEF");
  console.EndLine();
  console.SetColours(kLightGrey, kBlack);
  console.WriteLine("  The DEF file will be compiled to generate files used by Blood.");
  console.WriteLine("  These files include at least a BAT and INI file to run the episode.");
  console.EndLine();
  console.WriteLine("  If custom art is defined then a additional backup script will");
  console.WriteLine("  be generated in the BAT file.");
  console.WriteLine("  If custom sounds are defined then a RSF (resource file) will be generated.");
  console.WriteLine("  ");
  console.WriteLine("  If a map needs quotes then a QUO file should also be present in the");
  console.WriteLine("  main folder. The quotes will be processed and added to the INI file.");
  console.EndLine();
  console.WriteLine(
      "  A BAT file you can run in Windows to Zip the project will also be generated.");
}

void SummaryScreen(ConsoleOutput& console, const EpisodeDefinition& definition, int quote_files,
                   const OutputNames& names, bool archived, bool ports_archived) {
  TitleBar(console);
  console.WriteLine("  Files processed:");
  console.EndLine();
  console.SetColours(kLightGreen, kBlack);
  CountLine(console, "        Art:", static_cast<double>(definition.art.size()));
  CountLine(console, "       Maps:", static_cast<double>(definition.maps.size()));
  CountLine(console, "     Quotes:", quote_files);
  CountLine(console, "     Sounds:", static_cast<double>(definition.sounds.size()));
  console.EndLine();
  console.SetColours(kLightGrey, kBlack);
  console.WriteLine("  Files Created:");
  console.EndLine();
  console.SetColours(kYellow, kBlack);
  FileLine(console, names.launch_script_name, " to install and run Blood");
  FileLine(console, names.map_editor_script_name, " to install and run Mapedit");
  if (!definition.art.empty()) {
    FileLine(console, names.art_editor_script_name, " to install and run Editart");
  }
  if (!definition.sounds.empty()) FileLine(console, names.sound_resource_script_name, "");
  FileLine(console, names.episode_ini_name, "");
  // The same test decides at the end of the run whether the reference file is kept or deleted, so
  // the list matches what is on disk.
  if (KeepsReferenceFile(definition, quote_files)) {
    FileLine(console, names.reference_file_name, " reference file");
  }
  // Written out instead of using FileLine, since this line ends the yellow list and stays in light
  // grey; ArchiveLine sets its own yellow.
  console.WriteText("     ");
  console.WriteText(names.zip_script_name);
  console.SetColours(kLightGrey, kBlack);
  console.WriteText(" <-- Run this file in Windows to ZIP project!");
  console.EndLine();
  if (archived) ArchiveLine(console, names.archive_name, " the episode, zipped");
  if (ports_archived) {
    ArchiveLine(console, PortsArchiveName(names), " the episode for the game ports");
  }
  console.EndLine();
}

}  // namespace moldux
