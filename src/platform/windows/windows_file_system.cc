// Files on Windows. The file system itself ignores letter case, so names go
// to it as they are (a new version takes the spelling of the file it
// replaces); "/" and "\" both separate folders, and a ":" is accepted only after a
// drive letter, so that no name can reach an alternate data stream.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/new_version_file.h"
#include "platform/system.h"
#include "platform/windows/windows_text.h"

namespace moldux {

namespace {

using windows::SystemReason;

bool IsAsciiLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// True when every ":" of the name is the one of a drive ("C:", also after a
// "\\?\" prefix) and the name holds no NUL byte.
bool AcceptableName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return false;
  std::string_view rest = name;
  if (rest.size() >= 4 && (rest.substr(0, 4) == "\\\\?\\" || rest.substr(0, 4) == "\\\\.\\")) {
    rest.remove_prefix(4);
  }
  if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':') rest.remove_prefix(2);
  return rest.find(':') == std::string_view::npos;
}

class WindowsInputFile : public InputFile {
 public:
  WindowsInputFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  ~WindowsInputFile() override { CloseHandle(handle_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, chunk, &got, nullptr)) {
      throw FileError(FileError::Operation::kRead, name_, SystemReason(GetLastError()));
    }
    return got;
  }

  std::uint64_t Length() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) {
      throw FileError(FileError::Operation::kRead, name_, SystemReason(GetLastError()));
    }
    return static_cast<std::uint64_t>(size.QuadPart);
  }

 private:
  HANDLE handle_;
  std::string name_;
};

// The Windows calls of a new version (platform/new_version_file.h). Paths
// arrive in UTF-8 and go to the wide functions.
class WindowsFilePrimitives : public FilePrimitives {
 public:
  // An existing entry under any letter case gives the final name its
  // spelling (a rename would otherwise give it the spelling asked for), and
  // a hidden or system file passes those attributes on. A folder stays an
  // error; a link is replaced, not followed.
  Target Inspect(const std::string& path) override {
    std::filesystem::path final_path(windows::ToWide(path));
    std::wstring base = final_path.filename().wstring();
    Target target;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(final_path.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
        throw Failure("not a file");
      }
      base = found.cFileName;
      const DWORD kept = found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      if (!link && kept != 0) {
        target.takes_over = true;
        target.taken_over = kept;
      }
    }
    target.folder = windows::ToUtf8(final_path.remove_filename().wstring());
    target.base = windows::ToUtf8(base);
    return target;
  }

  // The console handler runs on a thread of its own: nothing to hold.
  void HoldingEndingSignals(const std::function<void()>& step) override { step(); }

  // CREATE_NEW: only a name that does not exist yet, link or not. Shared for
  // deletion, so that the console handler can remove it while open.
  Handle CreateExclusive(const std::string& path, const Target& target) override {
    HANDLE handle = CreateFileW(
        windows::ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
        CREATE_NEW, target.takes_over ? target.taken_over : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      throw Failure(SystemReason(error),
                    error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    }
    return reinterpret_cast<Handle>(handle);
  }

  std::size_t WriteAt(Handle file, std::uint64_t offset, std::string_view bytes) override {
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD put = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(file), bytes.data(), chunk, &put, &at) || put == 0) {
      const DWORD error = GetLastError();
      throw Failure(SystemReason(put == 0 && error == ERROR_SUCCESS ? ERROR_DISK_FULL : error));
    }
    return put;
  }

  void Close(Handle file) override {
    if (!CloseHandle(reinterpret_cast<HANDLE>(file))) throw Failure(SystemReason(GetLastError()));
  }

  void RenameOver(const std::string& from, const std::string& to) override {
    if (!MoveFileExW(windows::ToWide(from).c_str(), windows::ToWide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING)) {
      throw Failure(SystemReason(GetLastError()));
    }
  }

  void Remove(const std::string& path) noexcept override {
    DeleteFileW(windows::ToWide(path).c_str());
  }

  std::uint64_t ProcessNumber() override {
    return static_cast<std::uint64_t>(GetCurrentProcessId());
  }
};

class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(std::string root) : root_(std::move(root)) {}

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    return std::make_unique<WindowsInputFile>(OpenExisting(name), name);
  }

  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override {
    if (!AcceptableName(name)) {
      throw FileError(FileError::Operation::kCreate, name, SystemReason(ERROR_INVALID_NAME));
    }
    // The calls hold no state, so one set serves every file, however long
    // it outlives this object.
    static WindowsFilePrimitives primitives;
    return StartNewVersion(primitives, name, windows::ToUtf8(Resolve(name)));
  }

  void Delete(const std::string& name) override {
    if (!AcceptableName(name)) return;
    DeleteFileW(Resolve(name).c_str());
  }

  // The file system keeps each name's letter case; the listing shows it.
  std::string NameInFolder(const std::string& name) override {
    if (!AcceptableName(name) || name.find_first_of("/\\*?") != std::string::npos) return name;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Resolve(name).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return name;
    FindClose(search);
    return windows::ToUtf8(found.cFileName);
  }

 private:
  // Opens the existing file `name` for reading. A folder is refused, and so
  // is anything that is not a file on disk (a device, a pipe), as it would
  // have no length.
  HANDLE OpenExisting(const std::string& name) const {
    constexpr FileError::Operation kOpen = FileError::Operation::kOpen;
    if (!AcceptableName(name)) throw FileError(kOpen, name, SystemReason(ERROR_INVALID_NAME));
    HANDLE handle = CreateFileW(Resolve(name).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      throw FileError(kOpen, name, SystemReason(GetLastError()));
    }
    bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION information;
    bool folder = on_disk && GetFileInformationByHandle(handle, &information) &&
                  (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder || !on_disk) {
      CloseHandle(handle);
      throw FileError(kOpen, name, "not a file");
    }
    return handle;
  }

  // The path of `name`: inside the root folder unless it names its own drive
  // or starts at a root.
  std::wstring Resolve(const std::string& name) const {
    std::filesystem::path path(windows::ToWide(name));
    if (!root_.empty()) path = std::filesystem::path(windows::ToWide(root_)) / path;
    return path.wstring();
  }

  std::string root_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() {
  return std::make_unique<WindowsFileSystem>("");
}

std::unique_ptr<FileSystem> MakeFolderFileSystem(const std::string& folder) {
  return std::make_unique<WindowsFileSystem>(folder);
}

}  // namespace moldux
