// A scratch folder on the real disk for whole-run tests, removed again when
// the test ends.
#ifndef MOLDUX_TESTS_SUPPORT_TEMP_FOLDER_H_
#define MOLDUX_TESTS_SUPPORT_TEMP_FOLDER_H_

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace moldux::testing {

// The bytes of any file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string PathText() const { return path_.string(); }

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;
  // Copies every file of `source` into the folder.
  void CopyFrom(const std::filesystem::path& source) const;
  // Every file in the folder with its bytes, by name.
  std::map<std::string, std::string> Files() const;
  // Every name in the folder, of any kind (links and hidden names included).
  std::set<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_TEMP_FOLDER_H_
