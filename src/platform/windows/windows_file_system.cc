// Files on Windows. The file system itself ignores letter case and keeps the
// name of a file that is emptied and written again, so names go to it as they
// are; "/" and "\" both separate folders, and a ":" is accepted only after a
// drive letter, so that no name can reach an alternate data stream.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

class WindowsOutputFile : public OutputFile {
 public:
  WindowsOutputFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  ~WindowsOutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  void WriteAndClose(std::string_view bytes) override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    while (!bytes.empty()) {
      DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD put = 0;
      if (!WriteFile(handle, bytes.data(), chunk, &put, nullptr) || put == 0) {
        DWORD error =
            put == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
        CloseHandle(handle);
        throw FileError(FileError::Operation::kWrite, name_, SystemReason(error));
      }
      bytes.remove_prefix(put);
    }
    if (!CloseHandle(handle)) {
      throw FileError(FileError::Operation::kWrite, name_, SystemReason(GetLastError()));
    }
  }

 private:
  HANDLE handle_;
  std::string name_;
};

class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(std::string root) : root_(std::move(root)) {}

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    HANDLE handle = Open(name, FileError::Operation::kOpen, GENERIC_READ, OPEN_EXISTING);
    return std::make_unique<WindowsInputFile>(handle, name);
  }

  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override {
    // Opened, then emptied: unlike CREATE_ALWAYS this keeps the attributes of
    // an existing file and works on hidden ones too.
    HANDLE handle = Open(name, FileError::Operation::kCreate, GENERIC_WRITE, OPEN_ALWAYS);
    // A device (NUL, say) has nothing to empty; only files on disk are cut.
    if (GetFileType(handle) == FILE_TYPE_DISK && !SetEndOfFile(handle)) {
      DWORD error = GetLastError();
      CloseHandle(handle);
      throw FileError(FileError::Operation::kCreate, name, SystemReason(error));
    }
    return std::make_unique<WindowsOutputFile>(handle, name);
  }

  void Delete(const std::string& name) override {
    if (!AcceptableName(name)) return;
    DeleteFileW(Resolve(name).c_str());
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
