/*
 * Makes a folder with a random name under the system's temporary directory, reads and writes files
 * in it byte for byte, and removes the whole tree in the destructor. Names given to the methods
 * are joined to that path, and the copying and listing methods look at one level only, not into
 * subfolders.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace moldux::testing {

std::string ReadFileBytes(const std::filesystem::path& path) {
  // Binary mode keeps CR LF pairs intact on systems that translate line ends.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TempFolder::TempFolder() {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("moldux-test-" + std::to_string(random()) + std::to_string(random()));
    // The result is false when the folder already exists, so a clash leads to another name and the
    // destructor never removes a folder that was there before. Other failures throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the process.
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempFolder::Read(const std::string& name) const { return ReadFileBytes(path_ / name); }

bool TempFolder::Has(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

void TempFolder::CopyFrom(const std::filesystem::path& source) const {
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (entry.is_regular_file()) {
      // Without overwrite_existing, a name already present would make the copy throw.
      std::filesystem::copy_file(entry.path(), path_ / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

std::map<std::string, std::string> TempFolder::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    // The test follows links, so a link to a file is listed with the content of its target.
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = Read(entry.path().filename().string());
    }
  }
  return files;
}

std::set<std::string> TempFolder::Names() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace moldux::testing
