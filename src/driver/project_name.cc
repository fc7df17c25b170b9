#include "driver/project_name.h"

#include <algorithm>
#include <array>

#include "base/dos_names.h"
#include "base/number_forms.h"
#include "base/run_failure.h"

namespace moldux {

namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Every generated name adds one of "!", "#", "$" or "Z" to the project name;
// these three then give CONIN$, CONOUT$ and CLOCK$, which name devices.
constexpr std::array<std::string_view, 3> kDeviceStems = {"conin", "conout", "clock"};

struct ParsedAnswer {
  std::string answer;
  std::string fault;  // empty when the answer is accepted
};

// A project name starting with one of these would be read as an option
// where the scripts name its files: BLOOD -INI -D!.INI, PKZIP -D!.ZIP, and
// PKZIP takes @NAME for a list of files.
constexpr std::string_view kUnfitFirstCharacters = "-@";

// The first byte above 127 in `text`, or npos. Such a name cannot name one
// file everywhere: the scripts hold its bytes, which DOS and the Windows
// command interpreter read in the console's code page, while Windows and
// the archive readers spell the file in Unicode.
std::size_t FirstByteAbove127(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) > 127) return i;
  }
  return text.npos;
}

// Why `answer` cannot be the stem of the generated names, or empty.
std::string NameFault(const std::string& answer) {
  const std::size_t unfit = std::min(FirstUnfitNameByte(answer), FirstByteAbove127(answer));
  if (unfit != std::string::npos) {
    const char c = answer[unfit];
    if (IsControlByte(static_cast<unsigned char>(c))) {
      return "a project name cannot hold a control character";
    }
    if (static_cast<unsigned char>(c) > 127) {
      return "a project name cannot hold a character above 127";
    }
    if (c == ' ') return "a project name cannot hold a blank";
    return std::string("a project name cannot hold \"") + c + "\"";
  }
  if (!answer.empty() && kUnfitFirstCharacters.find(answer.front()) != std::string_view::npos) {
    return std::string("a project name cannot start with \"") + answer.front() + "\"";
  }
  const std::string lower = ToLowerAscii(answer);
  for (std::string_view stem : kDeviceStems) {
    if (lower == stem)
      return "\"" + answer + "\" would name the device " + ToUpperAscii(lower) + "$";
  }
  return "";
}

ParsedAnswer Parse(std::string_view line) {
  std::size_t position = 0;
  while (position < line.size() && IsLeadingSpace(line[position])) ++position;
  ParsedAnswer parsed;
  if (position < line.size() && line[position] == '"') {
    const std::size_t close = line.find('"', position + 1);
    parsed.answer = std::string(line.substr(position + 1, close == std::string_view::npos
                                                              ? std::string_view::npos
                                                              : close - position - 1));
    if (close != std::string_view::npos) {
      for (std::size_t rest = close + 1; rest < line.size(); ++rest) {
        if (!IsLeadingSpace(line[rest])) {
          parsed.fault = "nothing may follow the closing quote of a project name";
          return parsed;
        }
      }
    }
  } else {
    const std::string_view rest = line.substr(position);
    const std::size_t end = rest.find_last_not_of(' ');
    parsed.answer =
        end == std::string_view::npos ? std::string() : std::string(rest.substr(0, end + 1));
  }
  parsed.fault = NameFault(parsed.answer);
  return parsed;
}

}  // namespace

std::optional<std::string> ParseProjectAnswer(std::string_view line) {
  ParsedAnswer parsed = Parse(line);
  if (!parsed.fault.empty()) return std::nullopt;
  return std::move(parsed.answer);
}

std::string ProjectAnswerFault(std::string_view line) { return Parse(line).fault; }

void CountUnusableAnswer(const ConsoleOutput& console, int& count) {
  ++count;
  if (count >= kMaxUnusableAnswers && !console.InputIsTerminal()) {
    throw RunFailure(" No usable project name in " + std::to_string(kMaxUnusableAnswers) +
                     " answers.");
  }
}

std::string AskProjectName(ConsoleOutput& console, int& unusable_answers) {
  for (;;) {
    console.WriteText("  Enter project name (max 7 characters)? ");
    std::optional<std::string> line = console.ReadLine();
    if (!line) return std::string();
    if (std::optional<std::string> answer = ParseProjectAnswer(*line)) return *answer;
    CountUnusableAnswer(console, unusable_answers);
    console.WriteText("Redo from start");
    console.EndLine();
  }
}

}  // namespace moldux
