// The standard streams of a Windows process, under the console of
// platform/buffered_console.h: the standard handles, written as raw bytes,
// so a pipe or file receives exactly what the program wrote. On a console
// window, escape sequences are understood once virtual-terminal processing
// is on; where it cannot be turned on, the console counts as plain text.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/buffered_console.h"
#include "platform/piped_line_reader.h"
#include "platform/system.h"
#include "platform/windows/console_settings.h"
#include "platform/windows/windows_text.h"

namespace moldux {

namespace {

// The console settings found at start, put back when the process ends, so the
// user's command prompt is left as it was.
struct SavedConsole {
  bool saved = false;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD output_mode = 0;
  bool output_mode_known = false;
  UINT output_code_page = 0;
};

SavedConsole& Saved() {
  static SavedConsole saved;
  return saved;
}

void RestoreAtExit() { windows::RestoreConsoleSettings(); }

// Saves the console's settings once and arranges for them to come back at
// exit (the console control handler of signal_cleanup puts them back on a
// break).
void SaveConsoleOnce() {
  SavedConsole& saved = Saved();
  if (saved.saved) return;
  saved.saved = true;
  saved.output = GetStdHandle(STD_OUTPUT_HANDLE);
  saved.output_mode_known = GetConsoleMode(saved.output, &saved.output_mode) != 0;
  saved.output_code_page = GetConsoleOutputCP();
  std::atexit(RestoreAtExit);
}

// Whether the process started without a standard input handle (it is the
// null device since then, see PreparePlatform).
bool input_missing_at_start = false;

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

OutputResult WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &put, nullptr)) {
      const DWORD error = GetLastError();
      // A pipe whose reader has closed it (Wine says it is not connected).
      if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
          error == ERROR_PIPE_NOT_CONNECTED) {
        return {OutputResult::Kind::kReaderGone, ""};
      }
      return {OutputResult::Kind::kFailed, windows::SystemReason(error)};
    }
    if (put == 0) return {OutputResult::Kind::kFailed, windows::SystemReason(ERROR_DISK_FULL)};
    bytes.remove_prefix(put);
  }
  return {};
}

class WindowsStreams : public ConsoleStreams {
 public:
  WindowsStreams()
      : output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        input_(GetStdHandle(STD_INPUT_HANDLE)),
        input_is_console_(IsConsole(input_)) {}

  // Turns on escape sequences when standard output is a console window.
  bool OutputTakesEscapes() override {
    DWORD mode = 0;
    if (output_ == nullptr || output_ == INVALID_HANDLE_VALUE) return false;
    if (!GetConsoleMode(output_, &mode)) return false;
    SaveConsoleOnce();
    if (!SetConsoleMode(output_,
                        mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
      return false;
    }
    DWORD now = 0;
    return GetConsoleMode(output_, &now) && (now & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }

  bool InputIsTerminal() override { return input_is_console_; }

  OutputResult WriteOutput(std::string_view bytes) override { return WriteAll(output_, bytes); }
  void WriteError(std::string_view bytes) override {
    WriteAll(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  std::optional<std::string> ReadLine(std::size_t max_length) override {
    if (!input_is_console_) return piped_.ReadLine(max_length);
    std::optional<std::string> line = ReadConsoleLine();
    if (!line) return std::nullopt;
    // A CR before the LF belongs to the line end.
    if (!line->empty() && line->back() == '\r') line->pop_back();
    if (line->size() > max_length) line->resize(max_length);
    return line;
  }

 private:
  // One line typed at the console, with the console's own line editing,
  // up to and without its LF. Ctrl-Z at the start of a line ends the input.
  std::optional<std::string> ReadConsoleLine() {
    std::wstring typed;
    for (;;) {
      wchar_t buffer[256];
      DWORD got = 0;
      if (!ReadConsoleW(input_, buffer, 256, &got, nullptr)) {
        DWORD error = GetLastError();
        // A break (Ctrl+C) cancels the read; its handler ends the process.
        if (error == ERROR_OPERATION_ABORTED) break;
        throw InputError(windows::SystemReason(error));
      }
      if (got == 0) break;
      typed.append(buffer, got);
      if (typed.back() == L'\n') break;
    }
    if (typed.empty() || typed.front() == L'\x1a') return std::nullopt;
    if (typed.back() == L'\n') typed.pop_back();
    return windows::ToUtf8(typed);
  }

  HANDLE output_;
  HANDLE input_;
  bool input_is_console_;
  PipedLineReader piped_{[this](char* buffer, std::size_t size) -> std::size_t {
    // Read as a closed descriptor reads on other systems.
    if (input_missing_at_start) throw InputError("Bad file descriptor");
    DWORD got = 0;
    if (ReadFile(input_, buffer, static_cast<DWORD>(size), &got, nullptr)) return got;
    DWORD error = GetLastError();
    // A pipe whose writer has closed it has simply ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    throw InputError(windows::SystemReason(error));
  }};
};

}  // namespace

void windows::RestoreConsoleSettings() {
  SavedConsole& saved = Saved();
  if (!saved.saved) return;
  if (saved.output_mode_known) SetConsoleMode(saved.output, saved.output_mode);
  if (saved.output_code_page != 0) SetConsoleOutputCP(saved.output_code_page);
}

std::unique_ptr<ConsoleDevice> MakeSystemConsole() {
  return MakeBufferedConsole(std::make_unique<WindowsStreams>());
}

void PreparePlatform() {
  // A standard handle that the process started without is the null device
  // from now on, as on other systems: output to it is dropped, and reading
  // it fails.
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    if (which == STD_INPUT_HANDLE) input_missing_at_start = true;
    const HANDLE null_device =
        CreateFileW(L"NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(which, null_device);
  }
  // Bytes written through the C runtime reach pipes and files unchanged.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  // A drive that is not ready (an empty card reader) fails like a missing
  // file instead of stopping the run with a message box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  if (IsConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {
    SaveConsoleOnce();
    // Texts are UTF-8 inside the program (typed lines are read as UTF-16 and
    // converted), so the console shows them as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
  }
}

}  // namespace moldux
