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

// When the input is not a terminal, the answers that start the run over or
// are refused before the run stops: a pipe that repeats a bad answer (`yes`)
// would otherwise keep it going for ever.
inline constexpr int kMaxUnusableAnswers = 10;

// Counts one answer that starts the run over or is refused, in `count`.
// Throws RunFailure (" No usable project name in 10 answers.") when the input
// is not a terminal and this is answer kMaxUnusableAnswers.
void CountUnusableAnswer(const ConsoleOutput& console, int& count);

// Reads the answer from a typed line: leading blanks, tabs and line feeds are
// skipped; a double quote starts a quoted answer that runs to the next quote
// (or the end), after which only blanks, tabs and line feeds may follow;
// otherwise the answer runs to the end of the line without its trailing
// blanks. The answer is the stem of every generated name, so it is rejected
// when it holds a blank, a control byte or one of " * + , . / : ; < = > ? [
// \ ] | & ^ % (a DOS file name cannot hold them, or the command interpreters
// would act on them in the scripts), a byte above 127 (the scripts and the
// archive would spell the name differently), when it starts with - or @
// (BLOOD and PKZIP would take the names for options), and when it is conin,
// conout or clock in any letter case (a generated name would then be a
// device). Returns nullopt
// for a rejected answer. Neither the empty answer nor the length is refused
// here: the run decides what they mean.
std::optional<std::string> ParseProjectAnswer(std::string_view line);

// Why ParseProjectAnswer rejects `line`, in lower-case words without a
// prefix (for example `a project name cannot hold "|"`); empty when it
// accepts the line.
std::string ProjectAnswerFault(std::string_view line);

// Shows the prompt and reads answers until one is accepted ("Redo from start"
// after each rejected one, each counted in `unusable_answers` by
// CountUnusableAnswer). The end of the input counts as an empty answer.
// Throws RunFailure when the input cannot be read or too many answers were
// unusable.
std::string AskProjectName(ConsoleOutput& console, int& unusable_answers);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_PROJECT_NAME_H_
