// An in-memory folder for tests: files are byte strings, names are matched
// without regard to ASCII letter case like the real file systems, and single
// names can be made to behave like a folder (cannot be opened or created) or
// like a full disk (created, but every write fails). A file written takes its
// name only when committed, as on the disk.
#ifndef MOLDUX_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define MOLDUX_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace moldux::testing {

class MemoryFileSystem : public FileSystem {
 public:
  // Adds or replaces a file.
  void Add(const std::string& name, std::string bytes);
  // Makes `name` a folder: opening or creating it fails.
  void AddFolder(const std::string& name);
  // Makes writes to `name` fail after it has been created.
  void FailWritesTo(const std::string& name);
  // Makes reading `name` fail once `bytes` of it have been delivered.
  void FailReadsOf(const std::string& name, std::size_t bytes);

  bool Has(const std::string& name) const;
  // The bytes of a file; an empty string when there is none.
  std::string Read(const std::string& name) const;
  // The names of all files, as stored.
  std::vector<std::string> Names() const;

  // Every name opened for reading, in order, as asked for.
  const std::vector<std::string>& Opened() const { return opened_; }
  // Read calls made on opened files, to check that files are read in blocks.
  int ReadCalls() const { return read_calls_; }
  // Write calls made on files being written, to check that they take chunks.
  int WriteCalls() const { return write_calls_; }

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<OutputFile> CreateForWriting(const std::string& name) override;
  void Delete(const std::string& name) override;
  std::string NameInFolder(const std::string& name) override { return Key(name); }

 private:
  friend class MemoryOutputFile;
  friend class MemoryInputFile;
  // The stored key of `name` under the letter-case rule, or `name` itself.
  std::string Key(const std::string& name) const;

  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
  std::set<std::string> failing_;
  std::map<std::string, std::size_t> failing_reads_;
  std::vector<std::string> opened_;
  int read_calls_ = 0;
  int write_calls_ = 0;
};

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
