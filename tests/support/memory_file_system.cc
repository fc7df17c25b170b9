/*
 * Keeps a folder as a map from stored name to bytes and hands out readers and writers that work on
 * it. Files and folders are looked up through Key, which finds the stored spelling whatever the
 * letter case of the request. A writer gathers a new version that reaches the map only on Commit.
 * Readers and writers hold a reference to the file system for its counters and its map, so it has
 * to outlive them. Planned failures are kept under upper-case names and looked up when a file is
 * opened or created.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "base/number_forms.h"

namespace moldux::testing {

// Works on its own copy of the bytes, taken at opening, so a later commit under the same name does
// not change what an open reader delivers.
class MemoryInputFile : public InputFile {
 public:
  MemoryInputFile(MemoryFileSystem& owner, std::string name, std::string bytes, std::size_t fail_at)
      : owner_(owner), name_(std::move(name)), bytes_(std::move(bytes)), fail_at_(fail_at) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    ++owner_.read_calls_;
    // Tested ahead of the end of the data, so a failure offset equal to the length makes the read
    // that would have returned 0 throw instead.
    if (position_ >= fail_at_) throw FileError(FileError::Operation::kRead, name_, "I/O error");
    // Bytes ahead of the failure offset are still delivered: with 10 bytes, a failure at 6 and a
    // buffer of 4, the reads give 4, then 2, then throw.
    std::size_t count = std::min({size, bytes_.size() - position_, fail_at_ - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  std::uint64_t Length() override { return bytes_.size(); }

 private:
  MemoryFileSystem& owner_;
  std::string name_;
  std::string bytes_;
  std::size_t fail_at_;
  std::size_t position_ = 0;
};

// Collects the new version and stores it under the name on Commit, like the
// real temporary file and rename; dropped before that, it changes nothing.
class MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& owner, std::string key, std::string name, bool failing)
      : owner_(owner), key_(std::move(key)), name_(std::move(name)), failing_(failing) {}

  void Write(std::string_view bytes) override {
    ++owner_.write_calls_;
    if (failing_) throw FileError(FileError::Operation::kWrite, name_, "No space left on device");
    bytes_.append(bytes);
  }

  void Rewrite(std::uint64_t offset, std::string_view bytes) override {
    if (failing_) throw FileError(FileError::Operation::kWrite, name_, "No space left on device");
    // Subtracting in the second test avoids a sum that could wrap round, and the first test keeps
    // the difference from going below zero. With 10 bytes held, offset 8 takes at most 2.
    // Rewriting never lengthens the file.
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset) {
      throw std::logic_error("rewrite past the end of " + name_);
    }
    bytes_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
  }

  void Commit() override {
    if (failing_) throw FileError(FileError::Operation::kWrite, name_, "No space left on device");
    // `key_` is the spelling found at creation, so writing "EP.INI" over a stored "ep.ini" keeps
    // the lower-case name.
    owner_.files_[key_] = std::move(bytes_);
  }

 private:
  MemoryFileSystem& owner_;
  std::string key_;
  std::string name_;
  bool failing_;
  std::string bytes_;
};

// An exact match wins, then the first file that differs only in letter case, then such a folder.
// An unknown name comes back unchanged, ready to serve as the key of a new file.
std::string MemoryFileSystem::Key(const std::string& name) const {
  if (files_.count(name) || folders_.count(name)) return name;
  std::string wanted = ToUpperAscii(name);
  for (const auto& [stored, bytes] : files_) {
    if (ToUpperAscii(stored) == wanted) return stored;
  }
  for (const std::string& folder : folders_) {
    if (ToUpperAscii(folder) == wanted) return folder;
  }
  return name;
}

void MemoryFileSystem::Add(const std::string& name, std::string bytes) {
  files_[Key(name)] = std::move(bytes);
}

void MemoryFileSystem::AddFolder(const std::string& name) { folders_.insert(name); }

void MemoryFileSystem::FailWritesTo(const std::string& name) {
  // The name need not exist yet; the plan is looked up in CreateForWriting, so a writer already
  // open is not affected.
  failing_.insert(ToUpperAscii(name));
}

void MemoryFileSystem::FailReadsOf(const std::string& name, std::size_t bytes) {
  failing_reads_[ToUpperAscii(name)] = bytes;
}

bool MemoryFileSystem::Has(const std::string& name) const { return files_.count(Key(name)) > 0; }

std::string MemoryFileSystem::Read(const std::string& name) const {
  auto found = files_.find(Key(name));
  return found == files_.end() ? std::string() : found->second;
}

std::vector<std::string> MemoryFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files_) names.push_back(name);
  return names;
}

std::unique_ptr<InputFile> MemoryFileSystem::OpenForReading(const std::string& name) {
  // Recorded ahead of the lookup, so attempts that fail are listed too.
  opened_.push_back(name);
  std::string key = Key(name);
  auto found = files_.find(key);
  if (folders_.count(key) || found == files_.end()) {
    throw FileError(FileError::Operation::kOpen, name, "No such file or directory");
  }
  auto failing = failing_reads_.find(ToUpperAscii(name));
  // SIZE_MAX stands for no planned failure, as no read position gets that far.
  std::size_t fail_at = failing == failing_reads_.end() ? SIZE_MAX : failing->second;
  return std::make_unique<MemoryInputFile>(*this, name, found->second, fail_at);
}

std::unique_ptr<OutputFile> MemoryFileSystem::CreateForWriting(const std::string& name) {
  std::string key = Key(name);
  if (folders_.count(key)) throw FileError(FileError::Operation::kCreate, name, "Is a directory");
  return std::make_unique<MemoryOutputFile>(*this, key, name,
                                            failing_.count(ToUpperAscii(name)) > 0);
}

void MemoryFileSystem::Delete(const std::string& name) {
  std::string key = Key(name);
  // A folder stays in place, and an absent name is passed over without an error.
  if (!folders_.count(key)) files_.erase(key);
}

}  // namespace moldux::testing
