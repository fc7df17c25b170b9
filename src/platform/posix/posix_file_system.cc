// Files on a POSIX system, matched without regard to ASCII letter case so that
// folders copied from DOS (E1M1.MAP beside e1m1.map definitions) just work.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/signal_cleanup.h"
#include "platform/system.h"
#include "platform/temporary_name.h"

namespace moldux {

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string Join(const std::string& folder, const std::string& component) {
  if (folder.empty()) return component;
  if (folder.back() == '/') return folder + component;
  return folder + "/" + component;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` to use for `component`: the exact name when it exists,
// otherwise the first entry in byte order that differs only in letter case,
// otherwise the component itself (for a file still to be created).
std::string MatchComponent(const std::string& folder, const std::string& component) {
  std::string joined = Join(folder, component);
  if (component == "." || component == ".." || Exists(joined)) return component;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return component;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    std::string_view candidate = entry->d_name;
    if (SameIgnoringAsciiCase(candidate, component) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(listing);
  return best ? *best : component;
}

class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int descriptor, std::string name)
      : descriptor_(descriptor), name_(std::move(name)) {}
  ~PosixInputFile() override { close(descriptor_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = read(descriptor_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw FileError(FileError::Operation::kRead, name_, SystemReason(errno));
    }
  }

  std::uint64_t Length() override {
    struct stat info;
    if (fstat(descriptor_, &info) != 0) {
      throw FileError(FileError::Operation::kRead, name_, SystemReason(errno));
    }
    return static_cast<std::uint64_t>(info.st_size);
  }

 private:
  int descriptor_;
  std::string name_;
};

// A new version of a file in its temporary file `temporary_path`, put in
// place of `final_path` by rename, which replaces the directory entry (a
// link stays untouched where it points) in one step. Until then a signal
// that ends the process removes the temporary file.
class PosixOutputFile : public OutputFile {
 public:
  // `cleanup_slot` holds `temporary_path` for the signal clean-up.
  PosixOutputFile(int descriptor, std::string name, std::string temporary_path,
                  std::string final_path, int cleanup_slot)
      : descriptor_(descriptor),
        name_(std::move(name)),
        temporary_path_(std::move(temporary_path)),
        final_path_(std::move(final_path)),
        cleanup_slot_(cleanup_slot) {}

  ~PosixOutputFile() override {
    if (descriptor_ >= 0) close(descriptor_);
    if (!committed_) unlink(temporary_path_.c_str());
    ReleaseSignalCleanupPath(cleanup_slot_);
  }

  void Write(std::string_view bytes) override { WriteAll(bytes, nullptr); }

  void Rewrite(std::uint64_t offset, std::string_view bytes) override { WriteAll(bytes, &offset); }

  void Commit() override {
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0) Fail(errno);
    if (rename(temporary_path_.c_str(), final_path_.c_str()) != 0) Fail(errno);
    committed_ = true;
    ReleaseSignalCleanupPath(cleanup_slot_);
    cleanup_slot_ = -1;
  }

 private:
  // Writes all of `bytes` at the end, or at `*offset` when given.
  void WriteAll(std::string_view bytes, std::uint64_t* offset) {
    while (!bytes.empty()) {
      ssize_t put =
          offset ? pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(*offset))
                 : write(descriptor_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) Fail(put < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<std::size_t>(put));
      if (offset) *offset += static_cast<std::uint64_t>(put);
    }
  }

  [[noreturn]] void Fail(int error) {
    throw FileError(FileError::Operation::kWrite, name_, SystemReason(error));
  }

  int descriptor_;
  std::string name_;
  std::string temporary_path_;
  std::string final_path_;
  int cleanup_slot_;
  bool committed_ = false;
};

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string root) : root_(std::move(root)) {}

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    std::string path = Resolve(name);
    // Non-blocking, so that a FIFO of that name cannot stall the run; the flag
    // changes nothing for the regular files that are let through.
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) throw FileError(FileError::Operation::kOpen, name, SystemReason(errno));
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(descriptor);
      throw FileError(FileError::Operation::kOpen, name, "not a file");
    }
    return std::make_unique<PosixInputFile>(descriptor, name);
  }

  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override {
    const std::string final_path = Resolve(name);
    // Only what is under the name itself counts: a link is replaced, never
    // followed. A regular file passes its permissions on, as an editor's
    // save keeps them.
    std::optional<mode_t> earlier_mode;
    struct stat info;
    if (lstat(final_path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        throw FileError(FileError::Operation::kCreate, name, SystemReason(EISDIR));
      }
      if (S_ISREG(info.st_mode)) earlier_mode = info.st_mode & 0777;
    }
    const std::size_t slash = final_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : final_path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? final_path : final_path.substr(slash + 1);
    for (int attempt = 0;; ++attempt) {
      std::string temporary_path =
          folder + TemporaryName(base, TemporarySeed(static_cast<std::uint64_t>(getpid())));
      // Signals wait while the file is created and registered for the
      // clean-up: a run ended in between would leave it behind, and a name
      // registered before it turned out to exist is another run's file.
      sigset_t all, previous;
      sigfillset(&all);
      sigprocmask(SIG_BLOCK, &all, &previous);
      int descriptor =
          open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      const int error = errno;
      const int slot = descriptor >= 0 ? RegisterSignalCleanupPath(temporary_path) : -1;
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      if (descriptor < 0) {
        if (error == EEXIST && attempt < 100) continue;
        throw FileError(FileError::Operation::kCreate, name, SystemReason(error));
      }
      if (earlier_mode) fchmod(descriptor, *earlier_mode);
      try {
        return std::make_unique<PosixOutputFile>(descriptor, name, temporary_path, final_path,
                                                 slot);
      } catch (...) {  // out of memory: the file must not stay behind
        close(descriptor);
        unlink(temporary_path.c_str());
        ReleaseSignalCleanupPath(slot);
        throw;
      }
    }
  }

  void Delete(const std::string& name) override { unlink(Resolve(name).c_str()); }

  std::string NameInFolder(const std::string& name) override {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    const std::string matched = MatchComponent(root_, name);
    return Exists(Join(root_, matched)) ? matched : name;
  }

 private:
  // The path of `name` with every component matched by the letter-case rule.
  std::string Resolve(const std::string& name) const {
    bool absolute = !name.empty() && name.front() == '/';
    // A path that exists as written matches exactly in every component.
    const std::string as_written = absolute ? name : Join(root_, name);
    if (!name.empty() && Exists(as_written)) return as_written;
    std::string folder = absolute ? "/" : root_;
    std::size_t start = 0;
    while (start <= name.size()) {
      std::size_t end = name.find('/', start);
      if (end == std::string::npos) end = name.size();
      std::string component = name.substr(start, end - start);
      start = end + 1;
      if (component.empty()) continue;
      std::string matched = MatchComponent(folder, component);
      folder = Join(folder, matched);
    }
    return folder.empty() ? "." : folder;
  }

  std::string root_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<PosixFileSystem>(""); }

std::unique_ptr<FileSystem> MakeFolderFileSystem(const std::string& folder) {
  return std::make_unique<PosixFileSystem>(folder);
}

}  // namespace moldux
