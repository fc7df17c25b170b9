// The files of the current folder, as the run sees them: opened for reading,
// written as new versions put in place whole, deleted. Names are matched without regard
// to ASCII letter case on every system: an exact match wins, otherwise the
// first entry of the folder, in byte order of names, that differs only in case.
// A name may carry a folder part (the definition file); each component is then
// matched the same way.
#ifndef MOLDUX_PLATFORM_FILE_SYSTEM_H_
#define MOLDUX_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace moldux {

// A file operation that failed. `name` is the name the program asked for,
// as it would show it to the user; `detail` is the system's reason.
class FileError : public std::runtime_error {
 public:
  enum class Operation { kOpen, kRead, kCreate, kWrite, kReplace };

  FileError(Operation operation, std::string name, std::string detail);

  Operation operation() const { return operation_; }
  const std::string& name() const { return name_; }
  const std::string& detail() const { return detail_; }

 private:
  Operation operation_;
  std::string name_;
  std::string detail_;
};

// A file open for reading. Closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;

  // Reads up to `size` bytes into `buffer` and returns how many were read;
  // 0 means the end of the file. Throws FileError (kRead) on failure.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;

  // The length of the file in bytes. Throws FileError (kRead) on failure.
  virtual std::uint64_t Length() = 0;
};

// A new version of a file, written in pieces and put in place whole. The
// bytes go to a temporary file of its own in the same folder, created for
// this version alone; Commit then puts it in place of the file's name in one
// step, so that the name always holds either the earlier file or the whole
// new one. Destroying it without Commit (a failed write, an exception on the
// way) removes the temporary file and leaves the earlier file as it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;

  // Appends `bytes` to the new version. Throws FileError (kWrite) when not
  // every byte reached the temporary file.
  virtual void Write(std::string_view bytes) = 0;

  // Writes `bytes` over bytes already written, starting `offset` bytes from
  // the start of the new version (an archive fills in a header once the data
  // after it is known); the next Write still appends at the end. Throws
  // FileError (kWrite) when not every byte reached the temporary file.
  virtual void Rewrite(std::uint64_t offset, std::string_view bytes) = 0;

  // Closes the new version and puts it in place of the name; whatever held
  // the name before (a file, a link, anything but a folder) is replaced, not
  // written through. Call it once, after the last Write. Throws FileError,
  // kWrite when the file could not be completed and kReplace when the system
  // refused to put it in place; the earlier file then stays.
  virtual void Commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing regular file for reading. A missing file, a folder, or
  // a name the system refuses throws FileError (kOpen).
  virtual std::unique_ptr<InputFile> OpenForReading(const std::string& name) = 0;

  // Starts a new version of the file `name` (see OutputFile). Nothing under
  // the name changes until it is committed; an existing file under any letter
  // case keeps its name. Throws FileError (kCreate) when the name is a folder
  // or the temporary file cannot be created.
  virtual std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) = 0;

  // Deletes the file when it exists; its absence, or a failure, is silent.
  virtual void Delete(const std::string& name) = 0;

  // The name under which the folder holds the file that `name` opens (the
  // entry the letter-case rule matches), so that messages can show it as
  // the user sees it; `name` itself when there is no such file. For names
  // without a folder part. By default `name` as given.
  virtual std::string NameInFolder(const std::string& name) { return name; }
};

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_FILE_SYSTEM_H_
