// How a new version of a file is written and put in place (OutputFile), once
// for every system: a temporary name beside the final one, created
// exclusively and registered for the signal clean-up, written at offsets,
// closed and renamed over the final name, removed when dropped. Each system
// supplies the few calls this is made of (FilePrimitives).
#ifndef MOLDUX_PLATFORM_NEW_VERSION_FILE_H_
#define MOLDUX_PLATFORM_NEW_VERSION_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace moldux {

// The calls of one system that a new version of a file is made of. They
// report a failure by throwing Failure with the system's reason in words.
class FilePrimitives {
 public:
  // An open file, as the system names it (a descriptor, a handle).
  using Handle = std::intptr_t;

  // A call that failed: what() is the system's reason (strerror's text, or
  // the Windows message without its closing full stop).
  class Failure : public std::runtime_error {
   public:
    explicit Failure(const std::string& reason, bool name_taken = false)
        : std::runtime_error(reason), name_taken_(name_taken) {}
    // True when an exclusive create failed because the name exists.
    bool name_taken() const { return name_taken_; }

   private:
    bool name_taken_;
  };

  // The final name, as the folder holds it, and what a new version takes
  // over from the file there now.
  struct Target {
    // The folder part, with its closing separator; empty for the current one.
    std::string folder;
    // The name within the folder, in the spelling of an entry already there.
    std::string base;
    // What the new version takes over from the file it replaces: its
    // permission bits (POSIX) or its hidden and system attributes (Windows).
    bool takes_over = false;
    std::uint32_t taken_over = 0;
  };

  virtual ~FilePrimitives() = default;

  // Looks at `path`, the final name with every component resolved. Throws
  // Failure when a new version cannot replace what is there (a folder).
  virtual Target Inspect(const std::string& path) = 0;

  // Runs `step` with the signals that end the process held back until it
  // returns or throws, where the system can hold them (POSIX), so that a
  // temporary file and its registration come into being together.
  virtual void HoldingEndingSignals(const std::function<void()>& step) = 0;

  // Creates `path` for writing, only when no entry of that name exists (a
  // link included), with what `target` takes over. Throws Failure, with
  // name_taken() when the name exists.
  virtual Handle CreateExclusive(const std::string& path, const Target& target) = 0;

  // Writes a first part of `bytes` (at least one byte) at `offset` from the
  // start of the file and returns its length. Throws Failure, naming a full
  // disk when no byte could be written.
  virtual std::size_t WriteAt(Handle file, std::uint64_t offset, std::string_view bytes) = 0;

  // Closes the file. Throws Failure when the system says it could not be
  // completed; the handle is gone either way.
  virtual void Close(Handle file) = 0;

  // Puts the file `from` in place of the entry `to` in one step, replacing
  // whatever `to` is (a link is replaced, not followed). Throws Failure.
  virtual void RenameOver(const std::string& from, const std::string& to) = 0;

  // Removes the file `path`; a failure is silent.
  virtual void Remove(const std::string& path) noexcept = 0;

  // A number that differs between the processes running at once.
  virtual std::uint64_t ProcessNumber() = 0;
};

// Starts a new version of the file `name` (see OutputFile) at `path`, the
// name with every component resolved, through `system`, which must outlive
// the returned file. Throws FileError (kCreate) when Inspect refuses the
// name, the temporary file cannot be created, or 101 temporary names in a
// row are taken.
std::unique_ptr<OutputFile> StartNewVersion(FilePrimitives& system, const std::string& name,
                                            const std::string& path);

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_NEW_VERSION_FILE_H_
