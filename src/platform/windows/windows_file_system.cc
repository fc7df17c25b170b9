// Files on Windows. The file system itself ignores letter case, so names go
// to it as they are (a new version takes the spelling of the file it
// replaces); "/" and "\" both separate folders, and a ":" is accepted only after a
// drive letter, so that no name can reach an alternate data stream.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/signal_cleanup.h"
#include "platform/system.h"
#include "platform/temporary_name.h"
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

// A new version of a file in its temporary file, put in place of the final
// name by MoveFileExW, which replaces the directory entry (a link included)
// rather than writing through it. Until then a console event that ends the
// process removes the temporary file.
class WindowsOutputFile : public OutputFile {
 public:
  // `cleanup_slot` holds `temporary_path` for the console event clean-up.
  WindowsOutputFile(HANDLE handle, std::string name, std::wstring temporary_path,
                    std::wstring final_path, int cleanup_slot)
      : handle_(handle),
        name_(std::move(name)),
        temporary_path_(std::move(temporary_path)),
        final_path_(std::move(final_path)),
        cleanup_slot_(cleanup_slot) {}

  ~WindowsOutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!committed_) DeleteFileW(temporary_path_.c_str());
    ReleaseSignalCleanupPath(cleanup_slot_);
  }

  void Write(std::string_view bytes) override { WriteAll(bytes, nullptr); }

  void Rewrite(std::uint64_t offset, std::string_view bytes) override {
    WriteAll(bytes, &offset);
    // A positioned write moves the file pointer of a synchronous handle;
    // appends go on at the end.
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(handle_, zero, nullptr, FILE_END)) Fail(GetLastError());
  }

  void Commit() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) Fail(GetLastError());
    if (!MoveFileExW(temporary_path_.c_str(), final_path_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      Fail(GetLastError());
    }
    committed_ = true;
    ReleaseSignalCleanupPath(cleanup_slot_);
    cleanup_slot_ = -1;
  }

 private:
  // Writes all of `bytes` at the file pointer, or at `*offset` when given.
  void WriteAll(std::string_view bytes, std::uint64_t* offset) {
    while (!bytes.empty()) {
      DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      OVERLAPPED at{};
      if (offset) {
        at.Offset = static_cast<DWORD>(*offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
      }
      DWORD put = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &put, offset ? &at : nullptr) || put == 0) {
        DWORD error =
            put == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
        Fail(error);
      }
      bytes.remove_prefix(put);
      if (offset) *offset += put;
    }
  }

  [[noreturn]] void Fail(DWORD error) {
    throw FileError(FileError::Operation::kWrite, name_, SystemReason(error));
  }

  HANDLE handle_;
  std::string name_;
  std::wstring temporary_path_;
  std::wstring final_path_;
  int cleanup_slot_;
  bool committed_ = false;
};

class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(std::string root) : root_(std::move(root)) {}

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    HANDLE handle = Open(name, FileError::Operation::kOpen, GENERIC_READ, OPEN_EXISTING);
    return std::make_unique<WindowsInputFile>(handle, name);
  }

  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override {
    if (!AcceptableName(name)) {
      throw FileError(FileError::Operation::kCreate, name, SystemReason(ERROR_INVALID_NAME));
    }
    std::filesystem::path final_path(Resolve(name));
    // An existing entry under any letter case gives the final name its
    // spelling (a rename would otherwise give it the spelling asked for), and
    // a hidden or system file passes those attributes on. A folder stays an
    // error; a link is replaced, not followed.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(final_path.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
        throw FileError(FileError::Operation::kCreate, name, "not a file");
      }
      final_path.replace_filename(found.cFileName);
      const DWORD kept = found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      if (!link && kept != 0) attributes = kept;
    }
    const std::string base = windows::ToUtf8(final_path.filename().wstring());
    for (int attempt = 0;; ++attempt) {
      std::filesystem::path temporary_path = final_path;
      temporary_path.replace_filename(windows::ToWide(
          TemporaryName(base, TemporarySeed(static_cast<std::uint64_t>(GetCurrentProcessId())))));
      // CREATE_NEW: only a name that does not exist yet, link or not. Shared
      // for deletion, so that the console handler can remove it while open.
      // The console handler runs on a thread of its own, so the name is
      // registered before the file exists, and released again when another
      // file has it.
      const int slot = RegisterSignalCleanupPath(windows::ToUtf8(temporary_path.wstring()));
      HANDLE handle =
          CreateFileW(temporary_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, attributes, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        ReleaseSignalCleanupPath(slot);
        if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100)
          continue;
        throw FileError(FileError::Operation::kCreate, name, SystemReason(error));
      }
      try {
        return std::make_unique<WindowsOutputFile>(handle, name, temporary_path.wstring(),
                                                   final_path.wstring(), slot);
      } catch (...) {  // out of memory: the file must not stay behind
        CloseHandle(handle);
        DeleteFileW(temporary_path.c_str());
        ReleaseSignalCleanupPath(slot);
        throw;
      }
    }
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
  // Opens `name`. A folder is refused; so, for reading, is anything that is
  // not a file on disk (a device, a pipe), as it would have no length.
  HANDLE Open(const std::string& name, FileError::Operation operation, DWORD access,
              DWORD disposition) const {
    if (!AcceptableName(name)) throw FileError(operation, name, SystemReason(ERROR_INVALID_NAME));
    HANDLE handle = CreateFileW(Resolve(name).c_str(), access,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      throw FileError(operation, name, SystemReason(GetLastError()));
    }
    bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION information;
    bool folder = on_disk && GetFileInformationByHandle(handle, &information) &&
                  (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder || (!on_disk && operation == FileError::Operation::kOpen)) {
      CloseHandle(handle);
      throw FileError(operation, name, "not a file");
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
