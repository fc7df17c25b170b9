#include "driver/project_name.h"

namespace moldux {

namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool CanNameFile(std::string_view answer) {
  for (char c : answer) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ParseProjectAnswer(std::string_view line) {
  std::size_t position = 0;
  while (position < line.size() && IsLeadingSpace(line[position])) ++position;
  std::string answer;
  if (position < line.size() && line[position] == '"') {
    std::size_t close = line.find('"', position + 1);
    answer = std::string(line.substr(position + 1, close == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : close - position - 1));
    if (close != std::string_view::npos) {
      for (std::size_t rest = close + 1; rest < line.size(); ++rest) {
        if (!IsLeadingSpace(line[rest])) return std::nullopt;
      }
    }
  } else {
    std::string_view rest = line.substr(position);
    if (rest.find(',') != std::string_view::npos) return std::nullopt;
    std::size_t end = rest.find_last_not_of(' ');
    answer = end == std::string_view::npos ? std::string() : std::string(rest.substr(0, end + 1));
  }
  if (!CanNameFile(answer)) return std::nullopt;
  return answer;
}

std::string AskProjectName(ConsoleOutput& console) {
  for (;;) {
    console.WriteText("  Enter project name (max 7 characters)? ");
    std::optional<std::string> line = console.ReadLine();
    if (!line) return std::string();
    if (std::optional<std::string> answer = ParseProjectAnswer(*line)) return *answer;
    console.WriteText("Redo from start");
    console.EndLine();
  }
}

}  // namespace moldux
