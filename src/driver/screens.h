// The console screens: the title bar at the top of each screen, the
// highlighted prefix of every error message, the usage text, and the summary
// of a completed run.
#ifndef MOLDUX_DRIVER_SCREENS_H_
#define MOLDUX_DRIVER_SCREENS_H_

#include "console/console_output.h"
#include "definition/episode_definition.h"
#include "definition/output_names.h"

namespace moldux {

// The title shown centred on the red bar of the first row.
inline constexpr const char* kTitleText = "MOLDUX v1.0 - Blood episode compiler by KLOSTAVIN";

// Clears the screen and draws the red title bar; the next text starts in
// row 3. Without a terminal: the title indented as on the bar, then an empty
// line.
void TitleBar(ConsoleOutput& console);

// Writes the highlighted " <<< ERROR >>> " prefix without a line end; the
// caller's message follows in light grey.
void ErrorLine(ConsoleOutput& console);

// Writes the usage text below the title bar.
void UsageScreen(ConsoleOutput& console);

// Draws a new screen with the counts of what was read (`quote_files` quote
// files among them) and the generated files that remain after the run;
// `archived` adds the episode archive after the zip script, `ports_archived`
// the archive for the game ports after that.
void SummaryScreen(ConsoleOutput& console, const EpisodeDefinition& definition, int quote_files,
                   const OutputNames& names, bool archived = false, bool ports_archived = false);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_SCREENS_H_
