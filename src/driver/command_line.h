// The options at the start of the command tail and what they ask for. Every
// option is listed once, in command_line.cc, with its spellings, its help
// line and what it sets in CommandLine; the parser and --help both read that
// list.
#ifndef MOLDUX_DRIVER_COMMAND_LINE_H_
#define MOLDUX_DRIVER_COMMAND_LINE_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definition/text_case.h"

namespace moldux {

// The exit status of a usage error: nothing was read or written.
inline constexpr int kUsageErrorStatus = 2;

// What the command line asks for once its options are read.
struct CommandLine {
  enum class Action { kRun, kShowHelp, kShowVersion };
  Action action = Action::kRun;
  // The tail after the options as typed (TypedFileName); empty when there
  // is none (the usage screen).
  std::string definition_file_name;
  // --check: judge the episode and report, asking and writing nothing.
  bool check = false;
  // --name: the project name as ParseProjectAnswer reads it, already checked
  // against every rule of a typed answer; nullopt when the prompt is to ask.
  std::optional<std::string> project_name;
  // --keep-case.
  TextCase text_case = TextCase::kLowered;
  // --zip: write the episode archive too.
  bool write_archive = false;
  // --ports-zip: write the archive for the game ports too.
  bool write_ports_archive = false;
};

// A command line that cannot be run. The message names the option and the
// rule, without the program name (e.g. "--name: at most 7 characters").
class UsageError : public std::runtime_error {
 public:
  // `suggestion` is the option a mistyped one most likely meant, or empty.
  explicit UsageError(const std::string& message, std::string suggestion = "")
      : std::runtime_error(message), suggestion_(std::move(suggestion)) {}

  const std::string& suggestion() const { return suggestion_; }

 private:
  std::string suggestion_;
};

// Reads the options at the start of `arguments` (the words after the program
// name), each matched only when spelled exactly as listed, and joins the
// words after them into the definition file name. "--" ends the options; so
// does the first word that is not an option and does not start with "--".
// --help and --version take effect where they stand: nothing after them is
// looked at. Throws UsageError for any other word that starts with "--", an
// option without its value, a --name that a typed answer could not give, and
// --check without a definition file name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Finds a file at a path relative to the program's folder and returns its
// full path, or empty when it is not there (FindBesideProgram of
// platform/system.h).
using FindBesideProgramFunction = std::string (*)(std::string_view relative_path);

// The --help text: the usage line, one line per option, and where the README
// is; plain text with LF line ends. The README is looked for with
// `find_beside_program` where the install tree puts it; without the function,
// or when it is not there, the place the build names is shown.
std::string HelpText(FindBesideProgramFunction find_beside_program = nullptr);

// The --version text: "moldux " and the project's version, then LF.
std::string VersionText();

// The one line shown for a usage error: the program name, the message, and
// the hint to run moldux --help, or for an unknown option one edit away from
// a known one the question whether that was meant ("(did you mean
// --name?)"); control bytes of the message shown as "?".
std::string UsageErrorLine(const UsageError& error);

}  // namespace moldux

#endif  // MOLDUX_DRIVER_COMMAND_LINE_H_
