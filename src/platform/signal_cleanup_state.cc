// The slots are claimed and published with lock-free atomics, so a handler
// that interrupts the program (or, on Windows, runs beside it on another
// thread) sees a path either whole or not at all.
#include "platform/signal_cleanup_state.h"

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/signal_cleanup.h"

namespace moldux {

namespace {

// A slot goes free -> filling -> armed -> free; a handler takes an armed slot
// to taken, after which it stays out of use (the process is ending).
enum SlotState : int { kFree, kFilling, kArmed, kTaken };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kSignalCleanupPathLimit + 1];
};

static_assert(std::atomic<int>::is_always_lock_free);

Slot slots[kSignalCleanupSlots];

// Two buffers for the reset bytes: a new text is written into the one not in
// use and then published, buffer and length in one atomic (buffer * 256 +
// length), so a handler never reads a buffer being written.
char reset_buffers[2][kSignalConsoleResetLimit + 1];
std::atomic<int> reset_published{0};
static_assert(kSignalConsoleResetLimit < 256);

}  // namespace

int RegisterSignalCleanupPath(const std::string& path) {
  if (path.empty() || path.size() > kSignalCleanupPathLimit ||
      path.find('\0') != std::string::npos) {
    return -1;
  }
  for (int index = 0; index < kSignalCleanupSlots; ++index) {
    Slot& slot = slots[index];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
      continue;
    }
    std::memcpy(slot.path, path.data(), path.size());
    slot.path[path.size()] = '\0';
    slot.state.store(kArmed, std::memory_order_release);
    return index;
  }
  return -1;
}

void ReleaseSignalCleanupPath(int slot) {
  if (slot < 0 || slot >= kSignalCleanupSlots) return;
  int expected = kArmed;
  slots[slot].state.compare_exchange_strong(expected, kFree, std::memory_order_release);
}

void SetSignalConsoleReset(std::string_view bytes) {
  if (bytes.size() > kSignalConsoleResetLimit) bytes = {};
  int next = 1 - reset_published.load(std::memory_order_relaxed) / 256;
  if (!bytes.empty()) std::memcpy(reset_buffers[next], bytes.data(), bytes.size());
  reset_published.store(next * 256 + static_cast<int>(bytes.size()), std::memory_order_release);
}

namespace signal_cleanup {

void RemoveRegisteredPaths(void (*remove)(const char* path)) {
  for (Slot& slot : slots) {
    int expected = kArmed;
    if (slot.state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) {
      remove(slot.path);
    }
  }
}

const char* ConsoleReset(std::size_t* length) {
  int published = reset_published.load(std::memory_order_acquire);
  *length = static_cast<std::size_t>(published % 256);
  return reset_buffers[published / 256];
}

}  // namespace signal_cleanup

}  // namespace moldux
