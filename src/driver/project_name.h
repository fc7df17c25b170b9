// The project-name prompt and how a typed answer is read.
#ifndef MOLDUX_DRIVER_PROJECT_NAME_H_
#define MOLDUX_DRIVER_PROJECT_NAME_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/console_output.h"

namespace moldux {

// The longest project name accepted; a longer answer starts the run over.
inline constexpr std::size_t kMaxProjectNameLength = 7;

// Reads the answer from a typed line: leading blanks, tabs and line feeds are
// skipped; a double quote starts a quoted answer that runs to the next quote
// (or the end), after which only blanks, tabs and line feeds may follow;
// otherwise the answer runs to the end of the line without its trailing
// blanks, and a comma rejects it. An answer holding "/", "\", ":" or a
// control byte is rejected too, as it could not name a file in the current
// folder. Returns nullopt for a rejected answer.
std::optional<std::string> ParseProjectAnswer(std::string_view line);

// Shows the prompt and reads answers until one is accepted ("Redo from start"
// after each rejected one). The end of the input counts as an empty answer.
std::string AskProjectName(ConsoleOutput& console);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_PROJECT_NAME_H_
