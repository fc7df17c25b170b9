#include "driver/command_line.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "driver/build_info.h"
#include "driver/command_tail.h"
#include "driver/project_name.h"
#include "output/text_output.h"

namespace moldux {

namespace {

// One option: how it is spelled, its line in --help, and what it sets.
struct Option {
  std::string_view short_spelling;  // "-h", or empty
  std::string_view long_spelling;   // "--help"
  std::string_view value_name;      // "NAME" when the option takes a value, or empty
  std::string_view help;            // its --help line after the spellings
  // Sets what the option asks for; throws UsageError for a value it refuses.
  void (*apply)(CommandLine& line, const std::string& value);
};

// The --name value goes through the rules of a typed answer; where a typed
// answer would be refused, start the prompt over or end the run, the
// command line is refused instead, since there is nobody to ask again.
void SetProjectName(CommandLine& line, const std::string& value) {
  const std::optional<std::string> answer = ParseProjectAnswer(value);
  if (!answer) throw UsageError("--name: " + ProjectAnswerFault(value));
  if (answer->empty()) throw UsageError("--name: a project name cannot be empty");
  if (answer->size() > kMaxProjectNameLength) {
    throw UsageError("--name: at most " + std::to_string(kMaxProjectNameLength) + " characters");
  }
  line.project_name = *answer;
}

constexpr Option kOptions[] = {
    {"-h", "--help", "", "show this help and exit",
     [](CommandLine& line, const std::string&) { line.action = CommandLine::Action::kShowHelp; }},
    {"-V", "--version", "", "show the version and exit",
     [](CommandLine& line, const std::string&) {
       line.action = CommandLine::Action::kShowVersion;
     }},
    {"-n", "--name", "NAME", "answer the project-name prompt with NAME", SetProjectName},
    {"", "--keep-case", "", "keep the letter case of titles, authors and messages",
     [](CommandLine& line, const std::string&) { line.text_case = TextCase::kAsWritten; }},
    {"", "--check", "", "check FILE.DEF, its quote files and assets; write nothing",
     [](CommandLine& line, const std::string&) { line.check = true; }},
    {"", "--zip", "", "also write NAME!.ZIP, the episode zipped",
     [](CommandLine& line, const std::string&) { line.write_archive = true; }},
    {"", "--ports-zip", "", "also write NAME@.ZIP, the episode for the game ports",
     [](CommandLine& line, const std::string&) { line.write_ports_archive = true; }},
};

constexpr std::string_view kEndOfOptions = "--";

// The option a word names, with the value that follows "=" in the long
// spelling; nullptr when the word is not an option.
const Option* FindOption(std::string_view word, std::optional<std::string>& inline_value) {
  for (const Option& option : kOptions) {
    if (word == option.long_spelling ||
        (!option.short_spelling.empty() && word == option.short_spelling)) {
      return &option;
    }
    if (!option.value_name.empty() && word.starts_with(option.long_spelling) &&
        word.size() > option.long_spelling.size() && word[option.long_spelling.size()] == '=') {
      inline_value = std::string(word.substr(option.long_spelling.size() + 1));
      return &option;
    }
  }
  return nullptr;
}

// Whether `a` becomes `b` by one edit: a character inserted, deleted or
// replaced, or two neighbouring characters swapped.
bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t front = 0;
  while (front < a.size() && a[front] == b[front]) ++front;
  if (a.size() == b.size()) {
    if (front == a.size()) return false;  // the same word
    if (a.substr(front + 1) == b.substr(front + 1)) return true;
    return front + 1 < a.size() && a[front] == b[front + 1] && a[front + 1] == b[front] &&
           a.substr(front + 2) == b.substr(front + 2);
  }
  return a.substr(front) == b.substr(front + 1);
}

// The long spelling of the option that an unknown `word` is one edit away
// from, or empty; before an "=" only options that take a value count.
std::string Suggestion(std::string_view word) {
  const std::size_t equals = word.find('=');
  for (const Option& option : kOptions) {
    if (OneEditApart(word, option.long_spelling) ||
        (equals != word.npos && !option.value_name.empty() &&
         OneEditApart(word.substr(0, equals), option.long_spelling))) {
      return std::string(option.long_spelling);
    }
  }
  return "";
}

// "-n, --name NAME" or "    --keep-case".
std::string Spellings(const Option& option) {
  std::string text;
  if (option.short_spelling.empty()) {
    text.append(4, ' ');
  } else {
    text.append(option.short_spelling).append(", ");
  }
  text.append(option.long_spelling);
  if (!option.value_name.empty()) text.append(" ").append(option.value_name);
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::string& word = arguments[next];
    if (word == kEndOfOptions) {
      ++next;
      break;
    }
    std::optional<std::string> value;
    const Option* option = FindOption(word, value);
    if (option == nullptr) {
      if (word.starts_with(kEndOfOptions)) {
        throw UsageError("unknown option " + word, Suggestion(word));
      }
      break;  // the definition file name starts here
    }
    ++next;
    if (!option->value_name.empty() && !value) {
      if (next == arguments.size()) {
        throw UsageError(std::string(option->long_spelling) + ": needs a " +
                         std::string(option->value_name) + " after it");
      }
      value = arguments[next++];
    }
    option->apply(line, value.value_or(std::string()));
    if (line.action != CommandLine::Action::kRun) return line;
  }
  const std::vector<std::string> tail(arguments.begin() + static_cast<std::ptrdiff_t>(next),
                                      arguments.end());
  line.definition_file_name = TypedFileName(tail);
  // Without a file a run shows its usage screen; a check has nothing to judge.
  if (line.check && line.definition_file_name.empty()) {
    throw UsageError("--check: needs a definition file after it");
  }
  // A check writes nothing, so there would be nothing to pack.
  if (line.check && line.write_archive) throw UsageError("--zip cannot be used with --check");
  if (line.check && line.write_ports_archive) {
    throw UsageError("--ports-zip cannot be used with --check");
  }
  return line;
}

std::string HelpText(FindBesideProgramFunction find_beside_program) {
  std::size_t width = 0;
  for (const Option& option : kOptions) width = std::max(width, Spellings(option).size());
  std::string text = "Usage: moldux [OPTION]... [--] FILE.DEF\n";
  text += "Compiles the Blood episode that the definition file FILE.DEF describes.\n\n";
  for (const Option& option : kOptions) {
    const std::string spellings = Spellings(option);
    text += "  " + spellings + std::string(width - spellings.size() + 2, ' ');
    text += std::string(option.help) + "\n";
  }
  std::string readme;
  if (find_beside_program != nullptr) {
    for (const char* place : kReadmePlaces) {
      readme = find_beside_program(place);
      if (!readme.empty()) break;
    }
  }
  text += "\nDocumentation: " + (readme.empty() ? std::string(kReadmeLocation) : readme) + "\n";
  return text;
}

std::string VersionText() { return std::string("moldux ") + kProgramVersion + "\n"; }

std::string UsageErrorLine(const UsageError& error) {
  const std::string hint = error.suggestion().empty()
                               ? " (run moldux --help for the options)"
                               : " (did you mean " + error.suggestion() + "?)";
  return "moldux: " + ControlBytesAsQuestionMarks(error.what()) + hint + "\n";
}

}  // namespace moldux
