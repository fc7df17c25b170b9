#include "platform/new_version_file.h"

#include <utility>

#include "platform/signal_cleanup.h"
#include "platform/temporary_name.h"

namespace moldux {

namespace {

// How many taken temporary names in a row end the attempt.
constexpr int kTemporaryNameAttempts = 101;

// A new version in its temporary file, renamed over the final name when
// committed. Until then a signal that ends the process removes the
// temporary file, and so does the destructor.
class NewVersionFile : public OutputFile {
 public:
  NewVersionFile(FilePrimitives& system, std::string name, std::string final_path)
      : system_(system), name_(std::move(name)), final_path_(std::move(final_path)) {}

  ~NewVersionFile() override {
    if (open_) {
      try {
        system_.Close(handle_);
      } catch (const FilePrimitives::Failure&) {  // the file goes anyway
      }
    }
    if (created_ && !committed_) system_.Remove(temporary_path_);
    ReleaseSignalCleanupPath(cleanup_slot_);
  }

  // Creates the temporary file under a name not taken yet.
  void Create(const FilePrimitives::Target& target) {
    for (int attempt = 1;; ++attempt) {
      temporary_path_ =
          target.folder + TemporaryName(target.base, TemporarySeed(system_.ProcessNumber()));
      try {
        // Registered before the file exists: a signal handler that runs on a
        // thread of its own (Windows) would otherwise miss it. Where signals
        // can wait, the registration of a name that turns out to be another
        // run's file is released before any handler can see it.
        system_.HoldingEndingSignals([&] {
          cleanup_slot_ = RegisterSignalCleanupPath(temporary_path_);
          try {
            handle_ = system_.CreateExclusive(temporary_path_, target);
          } catch (...) {
            ReleaseSignalCleanupPath(cleanup_slot_);
            cleanup_slot_ = -1;
            throw;
          }
          created_ = open_ = true;
        });
        return;
      } catch (const FilePrimitives::Failure& failure) {
        if (failure.name_taken() && attempt < kTemporaryNameAttempts) continue;
        throw FileError(FileError::Operation::kCreate, name_, failure.what());
      }
    }
  }

  void Write(std::string_view bytes) override {
    WriteAll(end_, bytes);
    end_ += bytes.size();
  }

  void Rewrite(std::uint64_t offset, std::string_view bytes) override { WriteAll(offset, bytes); }

  void Commit() override {
    try {
      open_ = false;
      system_.Close(handle_);
    } catch (const FilePrimitives::Failure& failure) {
      throw FileError(FileError::Operation::kWrite, name_, failure.what());
    }
    try {
      system_.RenameOver(temporary_path_, final_path_);
    } catch (const FilePrimitives::Failure& failure) {
      throw FileError(FileError::Operation::kReplace, name_, failure.what());
    }
    committed_ = true;
    ReleaseSignalCleanupPath(cleanup_slot_);
    cleanup_slot_ = -1;
  }

 private:
  void WriteAll(std::uint64_t offset, std::string_view bytes) {
    try {
      while (!bytes.empty()) {
        const std::size_t put = system_.WriteAt(handle_, offset, bytes);
        bytes.remove_prefix(put);
        offset += put;
      }
    } catch (const FilePrimitives::Failure& failure) {
      throw FileError(FileError::Operation::kWrite, name_, failure.what());
    }
  }

  FilePrimitives& system_;
  std::string name_;
  std::string final_path_;
  std::string temporary_path_;
  FilePrimitives::Handle handle_ = 0;
  int cleanup_slot_ = -1;
  // Where the next Write goes: the end of what was written.
  std::uint64_t end_ = 0;
  bool created_ = false;
  bool open_ = false;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<OutputFile> StartNewVersion(FilePrimitives& system, const std::string& name,
                                            const std::string& path) {
  FilePrimitives::Target target;
  try {
    target = system.Inspect(path);
  } catch (const FilePrimitives::Failure& failure) {
    throw FileError(FileError::Operation::kCreate, name, failure.what());
  }
  // Made before the temporary file exists, so that a failure to make it
  // leaves nothing behind; from then on its destructor removes the file.
  auto file = std::make_unique<NewVersionFile>(system, name, target.folder + target.base);
  file->Create(target);
  return file;
}

}  // namespace moldux
