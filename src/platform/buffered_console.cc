/*
 * Collects output in pending_ and hands it to the system's streams in blocks, with Flush as the
 * one way out. Errors and line reads flush first, so that prompts and messages appear in the order
 * they were written. The terminal and colour answers are fixed at construction.
 */
#include "platform/buffered_console.h"

#include <cstdlib>
#include <utility>

namespace moldux {

namespace {

std::string_view Environment(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

// streams_ is declared first, so it is set before the initialisers that query it.
BufferedConsole::BufferedConsole(std::unique_ptr<ConsoleStreams> streams, std::string_view term,
                                 std::string_view no_colour)
    : streams_(std::move(streams)),
      output_is_terminal_(term != "dumb" && streams_->OutputTakesEscapes()),
      colour_disabled_(!no_colour.empty()),
      input_is_terminal_(streams_->InputIsTerminal()) {}

BufferedConsole::~BufferedConsole() { Flush(); }

void BufferedConsole::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kConsoleOutputBlock) Flush();
}

void BufferedConsole::WriteError(std::string_view bytes) {
  Flush();
  streams_->WriteError(bytes);
}

void BufferedConsole::Flush() {
  if (pending_.empty()) return;
  if (!output_stopped_) {
    const OutputResult result = streams_->WriteOutput(pending_);
    output_stopped_ = result.kind != OutputResult::Kind::kWritten;
    // A reader that has gone stops the output too, but leaves no failure reason.
    if (result.kind == OutputResult::Kind::kFailed) output_failure_ = result.reason;
  }
  // Cleared even when nothing was sent; otherwise pending_ would keep growing after output has
  // stopped.
  pending_.clear();
}

std::optional<std::string> BufferedConsole::ReadLine(std::size_t max_length) {
  Flush();
  return streams_->ReadLine(max_length);
}

std::unique_ptr<ConsoleDevice> MakeBufferedConsole(std::unique_ptr<ConsoleStreams> streams) {
  return std::make_unique<BufferedConsole>(std::move(streams), Environment("TERM"),
                                           Environment("NO_COLOR"));
}

}  // namespace moldux
