// What the process puts right when a signal ends it: temporary files that
// would otherwise stay behind are removed, and the console gets the bytes
// that give the terminal its own colours back. On POSIX systems this covers
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF and SIGXCPU; on Windows, the console control events (Ctrl+C,
// Ctrl+Break, closing the window). The process still ends as the signal
// would have ended it, so its exit status says that it was killed.
//
// The handler reads only plain static memory published through lock-free
// atomics and calls only async-signal-safe functions (unlink, write, signal,
// raise); the functions below copy their arguments into that memory.
#ifndef MOLDUX_PLATFORM_SIGNAL_CLEANUP_H_
#define MOLDUX_PLATFORM_SIGNAL_CLEANUP_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace moldux {

// The most paths registered at the same time.
inline constexpr int kSignalCleanupSlots = 16;
// The longest path a slot holds, in bytes.
inline constexpr std::size_t kSignalCleanupPathLimit = 4095;
// The longest console reset text, in bytes.
inline constexpr std::size_t kSignalConsoleResetLimit = 63;

// Installs the handler, once, early in main. POSIX: for each of the signals
// above that was not ignored when the process started (so that nohup keeps
// working); the handler removes every registered path, writes
// the console reset bytes to standard output, restores the signal's default
// action and raises it again. Windows: a console control handler that does
// the same, puts the console's mode and code page back, and leaves the
// event to the default handling, which ends the process. Calling it again
// does nothing.
void InstallSignalCleanup();

// The bytes to write to standard output when a signal ends the process;
// empty (the start) writes nothing. A text longer than
// kSignalConsoleResetLimit is not kept: nothing is written then, rather than
// part of an escape sequence.
void SetSignalConsoleReset(std::string_view bytes);

// Registers a file to be removed when a signal ends the process, and returns
// its slot. Register a path before the file is created and release it once
// the file is renamed into place or removed. A path is taken as unlink takes
// it (relative to the current folder at the time of the signal). Returns -1,
// and registers nothing, when all kSignalCleanupSlots slots are taken, or the
// path is empty, longer than kSignalCleanupPathLimit or holds a NUL byte: the
// file is then simply left behind by a signal.
int RegisterSignalCleanupPath(const std::string& path);

// Releases a slot from RegisterSignalCleanupPath, so that the file is no
// longer removed. A slot of -1, or one already released, is ignored.
void ReleaseSignalCleanupPath(int slot);

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_SIGNAL_CLEANUP_H_
