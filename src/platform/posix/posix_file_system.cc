// Files on a POSIX system, matched without regard to ASCII letter case so that
// folders copied from DOS (E1M1.MAP beside e1m1.map definitions) just work.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/new_version_file.h"
#include "platform/system.h"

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
// otherwise the first entry in byte order that differs only in letter case;
// nullopt when there is none (a file still to be created).
std::optional<std::string> MatchComponent(const std::string& folder, const std::string& component) {
  std::string joined = Join(folder, component);
  if (component == "." || component == ".." || Exists(joined)) return component;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    std::string_view candidate = entry->d_name;
    if (SameIgnoringAsciiCase(candidate, component) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(listing);
  return best;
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

// The POSIX calls of a new version (platform/new_version_file.h). The
// rename replaces the directory entry, so a link under the final name stays
// untouched where it points.
class PosixFilePrimitives : public FilePrimitives {
 public:
  Target Inspect(const std::string& path) override {
    Target target;
    const std::size_t slash = path.rfind('/');
    target.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    target.base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only what is under the name itself counts: a link is replaced, never
    // followed. A regular file passes its permissions on, as an editor's
    // save keeps them.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) throw Failure(SystemReason(EISDIR));
      if (S_ISREG(info.st_mode)) {
        target.takes_over = true;
        target.taken_over = info.st_mode & 0777;
      }
    }
    return target;
  }

  void HoldingEndingSignals(const std::function<void()>& step) override {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    try {
      step();
    } catch (...) {
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      throw;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
  }

  Handle CreateExclusive(const std::string& path, const Target& target) override {
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      const int error = errno;
      throw Failure(SystemReason(error), error == EEXIST);
    }
    if (target.takes_over) fchmod(descriptor, static_cast<mode_t>(target.taken_over));
    return descriptor;
  }

  std::size_t WriteAt(Handle file, std::uint64_t offset, std::string_view bytes) override {
    for (;;) {
      ssize_t put =
          pwrite(static_cast<int>(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (put > 0) return static_cast<std::size_t>(put);
      if (put < 0 && errno == EINTR) continue;
      throw Failure(SystemReason(put < 0 ? errno : ENOSPC));
    }
  }

  void Close(Handle file) override {
    if (close(static_cast<int>(file)) != 0) throw Failure(SystemReason(errno));
  }

  void RenameOver(const std::string& from, const std::string& to) override {
    if (rename(from.c_str(), to.c_str()) != 0) throw Failure(SystemReason(errno));
  }

  void Remove(const std::string& path) noexcept override { unlink(path.c_str()); }

  std::uint64_t ProcessNumber() override { return static_cast<std::uint64_t>(getpid()); }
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
    // The calls hold no state, so one set serves every file, however long
    // it outlives this object.
    static PosixFilePrimitives primitives;
    return StartNewVersion(primitives, name, Resolve(name));
  }

  void Delete(const std::string& name) override { unlink(Resolve(name).c_str()); }

  std::string NameInFolder(const std::string& name) override {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    return MatchComponent(root_, name).value_or(name);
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
      folder = Join(folder, MatchComponent(folder, component).value_or(component));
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
