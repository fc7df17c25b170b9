// The life cycle of a new version, against a fake set of system calls: where
// the bytes go, when the temporary file is renamed or removed, what each
// failure becomes, and that the signal clean-up knows the temporary file
// exactly while it exists.
#include "platform/new_version_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/signal_cleanup.h"

namespace moldux {
namespace {

// A folder of files in memory; every call is logged.
class FakeFilePrimitives : public FilePrimitives {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> log;
  int taken_names = 0;         // how many creates find their name taken
  bool refuse_target = false;  // Inspect throws
  bool fail_create = false;
  bool fail_write = false;
  bool fail_close = false;
  bool fail_rename = false;

  Target Inspect(const std::string& path) override {
    log.push_back("inspect " + path);
    if (refuse_target) throw Failure("Is a directory");
    Target target;
    target.folder = path.substr(0, path.rfind('/') + 1);
    target.base = "Final";  // as the folder spells it
    return target;
  }

  void HoldingEndingSignals(const std::function<void()>& step) override {
    log.push_back("hold");
    step();
    log.push_back("resume");
  }

  Handle CreateExclusive(const std::string& path, const Target&) override {
    log.push_back("create " + path);
    if (taken_names > 0) {
      --taken_names;
      throw Failure("File exists", true);
    }
    if (fail_create) throw Failure("Permission denied");
    files[path];
    handles_[next_handle_] = path;
    return next_handle_++;
  }

  std::size_t WriteAt(Handle file, std::uint64_t offset, std::string_view bytes) override {
    if (fail_write) throw Failure("No space left on device");
    std::string& data = files.at(handles_.at(file));
    // Three bytes at most per call, so that the caller has to go on.
    const std::size_t put = std::min<std::size_t>(bytes.size(), 3);
    if (data.size() < offset + put) data.resize(offset + put);
    data.replace(offset, put, bytes.substr(0, put));
    return put;
  }

  void Close(Handle file) override {
    log.push_back("close " + handles_.at(file));
    handles_.erase(file);
    if (fail_close) throw Failure("Input/output error");
  }

  void RenameOver(const std::string& from, const std::string& to) override {
    log.push_back("rename " + from + " " + to);
    if (fail_rename) throw Failure("Operation not permitted");
    files[to] = files.at(from);
    files.erase(from);
  }

  void Remove(const std::string& path) noexcept override {
    log.push_back("remove " + path);
    files.erase(path);
  }

  std::uint64_t ProcessNumber() override { return 42; }

 private:
  std::map<Handle, std::string> handles_;
  Handle next_handle_ = 3;
};

// How many signal clean-up slots are taken now.
int TakenCleanupSlots() {
  std::vector<int> slots;
  for (int slot; (slot = RegisterSignalCleanupPath("probe")) >= 0;) slots.push_back(slot);
  for (int slot : slots) ReleaseSignalCleanupPath(slot);
  return kSignalCleanupSlots - static_cast<int>(slots.size());
}

// The one temporary file in `system`, or an empty string.
std::string TemporaryFile(const FakeFilePrimitives& system) {
  for (const auto& [path, bytes] : system.files) {
    if (path.rfind("dir/.Final.", 0) == 0) return path;
  }
  return "";
}

TEST(NewVersionFileTest, WritesGoToTheTemporaryFileAndCommitRenamesIt) {
  FakeFilePrimitives system;
  system.files["dir/Final"] = "earlier";
  const int slots_before = TakenCleanupSlots();
  auto file = StartNewVersion(system, "FINAL", "dir/FINAL");
  const std::string temporary = TemporaryFile(system);
  ASSERT_EQ(temporary.size(), std::string("dir/.Final.").size() + 8);
  EXPECT_EQ(TakenCleanupSlots(), slots_before + 1);

  file->Write("header....");
  file->Rewrite(6, "HEAD");  // across the three-byte pieces
  file->Write("tail");       // still at the end
  EXPECT_EQ(system.files.at(temporary), "headerHEADtail");
  EXPECT_EQ(system.files.at("dir/Final"), "earlier");
  file->Commit();
  EXPECT_EQ(TakenCleanupSlots(), slots_before);
  file.reset();  // nothing left to remove

  EXPECT_EQ(system.files, (std::map<std::string, std::string>{{"dir/Final", "headerHEADtail"}}));
  EXPECT_EQ(system.log,
            (std::vector<std::string>{"inspect dir/FINAL", "hold", "create " + temporary, "resume",
                                      "close " + temporary, "rename " + temporary + " dir/Final"}));
}

TEST(NewVersionFileTest, ADroppedOrFailedVersionIsRemovedAndTheEarlierFileStays) {
  struct Case {
    const char* what;
    bool fail_write, fail_close, fail_rename, commit;
    FileError::Operation operation;
    const char* reason;  // of the FileError, empty when none is thrown
  };
  using Operation = FileError::Operation;
  for (const Case& c :
       {Case{"dropped", false, false, false, false, Operation::kWrite, ""},
        Case{"write", true, false, false, false, Operation::kWrite, "No space left on device"},
        Case{"close", false, true, false, true, Operation::kWrite, "Input/output error"},
        Case{"rename", false, false, true, true, Operation::kReplace, "Operation not permitted"}}) {
    SCOPED_TRACE(c.what);
    FakeFilePrimitives system;
    system.files["dir/Final"] = "earlier";
    system.fail_write = c.fail_write;
    system.fail_close = c.fail_close;
    system.fail_rename = c.fail_rename;
    const int slots_before = TakenCleanupSlots();
    std::string reason;
    std::string temporary;
    try {
      auto file = StartNewVersion(system, "FINAL", "dir/FINAL");
      temporary = TemporaryFile(system);
      file->Write("new");
      if (c.commit) file->Commit();
    } catch (const FileError& error) {
      EXPECT_EQ(error.operation(), c.operation);
      EXPECT_EQ(error.name(), "FINAL");
      reason = error.detail();
    }
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(system.files, (std::map<std::string, std::string>{{"dir/Final", "earlier"}}));
    EXPECT_EQ(system.log.back(), "remove " + temporary);
    EXPECT_EQ(std::count(system.log.begin(), system.log.end(), "close " + temporary), 1);
    EXPECT_EQ(TakenCleanupSlots(), slots_before);
  }
}

TEST(NewVersionFileTest, TakenNamesAreRetriedAndOtherFailuresCreateNothing) {
  struct Case {
    const char* what;
    int taken_names;
    bool refuse_target, fail_create;
    const char* reason;  // of the FileError, empty when none is thrown
    int creates;
  };
  for (const Case& c : {Case{"taken 100 times", 100, false, false, "", 101},
                        Case{"taken 101 times", 101, false, false, "File exists", 101},
                        Case{"refused target", 0, true, false, "Is a directory", 0},
                        Case{"refused create", 0, false, true, "Permission denied", 1}}) {
    SCOPED_TRACE(c.what);
    FakeFilePrimitives system;
    system.taken_names = c.taken_names;
    system.refuse_target = c.refuse_target;
    system.fail_create = c.fail_create;
    const int slots_before = TakenCleanupSlots();
    std::string reason;
    try {
      auto file = StartNewVersion(system, "FINAL", "dir/FINAL");
      EXPECT_EQ(TakenCleanupSlots(), slots_before + 1);
    } catch (const FileError& error) {
      EXPECT_EQ(error.operation(), FileError::Operation::kCreate);
      EXPECT_EQ(error.name(), "FINAL");
      reason = error.detail();
    }
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(TakenCleanupSlots(), slots_before);
    std::vector<std::string> creates;
    for (const std::string& entry : system.log) {
      if (entry.rfind("create ", 0) == 0) creates.push_back(entry);
    }
    EXPECT_EQ(static_cast<int>(creates.size()), c.creates);
    // Each attempt asks for a name of its own, and none is removed: a name
    // that was taken belongs to someone else.
    EXPECT_EQ(std::set<std::string>(creates.begin(), creates.end()).size(), creates.size());
    EXPECT_EQ(std::count_if(system.log.begin(), system.log.end(),
                            [](const std::string& entry) { return entry.rfind("remove", 0) == 0; }),
              reason.empty() ? 1 : 0);
  }
}

}  // namespace
}  // namespace moldux
