// The Windows side of the signal cleanup: a console control handler. Windows
// runs it on a thread of its own while the program goes on, so it reads the
// shared memory only through the atomics of signal_cleanup_state. Returning
// FALSE hands the event on to the default handling, which ends the process
// as the event would have ended it.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/signal_cleanup.h"
#include "platform/signal_cleanup_state.h"
#include "platform/windows/console_settings.h"
#include "platform/windows/windows_text.h"

namespace moldux {

namespace {

std::atomic<bool> installed{false};

void RemovePath(const char* path) { DeleteFileW(windows::ToWide(path).c_str()); }

void WriteReset() {
  std::size_t length = 0;
  const char* bytes = signal_cleanup::ConsoleReset(&length);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (length > 0) {
    DWORD put = 0;
    if (!WriteFile(output, bytes, static_cast<DWORD>(length), &put, nullptr) || put == 0) return;
    bytes += put;
    length -= put;
  }
}

BOOL WINAPI OnConsoleEvent(DWORD event) { return windows::HandleConsoleEvent(event); }

}  // namespace

int windows::HandleConsoleEvent(unsigned long) {
  signal_cleanup::RemoveRegisteredPaths(RemovePath);
  WriteReset();
  RestoreConsoleSettings();
  return FALSE;
}

void InstallSignalCleanup() {
  if (installed.exchange(true)) return;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace moldux
