// The memory that the signal handlers of every system read: the registered
// paths and the console reset bytes (platform/signal_cleanup.h), shared by
// the POSIX and the Windows handler. Only for those handlers and their tests.
#ifndef MOLDUX_PLATFORM_SIGNAL_CLEANUP_STATE_H_
#define MOLDUX_PLATFORM_SIGNAL_CLEANUP_STATE_H_

#include <cstddef>

namespace moldux::signal_cleanup {

// Calls `remove` with each registered path, NUL-terminated, and takes the
// path out of its slot, so that no path is handed over twice. A slot being
// registered or released at that moment is passed over. Async-signal-safe
// and safe against registering from another thread.
void RemoveRegisteredPaths(void (*remove)(const char* path));

// The console reset bytes as last set: their first byte, and their number in
// `length` (0 when there are none). Async-signal-safe.
const char* ConsoleReset(std::size_t* length);

}  // namespace moldux::signal_cleanup

#endif  // MOLDUX_PLATFORM_SIGNAL_CLEANUP_STATE_H_
