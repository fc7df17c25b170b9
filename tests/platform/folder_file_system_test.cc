// The real file system of this machine, in a scratch folder: the letter-case
// rule, folders that do not open as files, and create-or-empty.
#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/system.h"
#include "support/temp_folder.h"

namespace moldux {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(InputFile& file) {
  std::string text;
  char buffer[64];
  for (std::size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

TEST(FolderFileSystemTest, NamesAreMatchedWithoutRegardToCase) {
  testing::TempFolder folder;
  folder.Write("e1m1.map", "lower");
  auto files = MakeFolderFileSystem(folder.PathText());
  auto map = files->OpenForReading("E1M1.MAP");
  EXPECT_EQ(map->Length(), 5u);
  EXPECT_EQ(ReadAll(*map), "lower");
}

TEST(FolderFileSystemTest, ExactMatchWinsThenTheFirstInByteOrder) {
  testing::TempFolder folder;
  folder.Write("Ab.txt", "Ab");
  folder.Write("aB.txt", "aB");
  if (folder.Read("Ab.txt") != "Ab") GTEST_SKIP() << "this file system ignores letter case";
  auto files = MakeFolderFileSystem(folder.PathText());
  EXPECT_EQ(ReadAll(*files->OpenForReading("aB.txt")), "aB");
  EXPECT_EQ(ReadAll(*files->OpenForReading("AB.TXT")), "Ab");  // 'A' sorts before 'a'
}

TEST(FolderFileSystemTest, CreatingAnExistingFileKeepsItsName) {
  testing::TempFolder folder;
  folder.Write("abc#.bat", "old content that is longer");
  auto files = MakeFolderFileSystem(folder.PathText());
  for (auto [name, bytes] : {std::pair{"ABC#.BAT", "new"}, std::pair{"NEW!.INI", "x"}}) {
    auto file = files->CreateForWriting(name);
    file->Write(bytes);
    file->Commit();
  }
  const auto names = folder.Files();
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names.at("abc#.bat"), "new");
  EXPECT_EQ(names.at("NEW!.INI"), "x");
}

TEST(FolderFileSystemTest, RewriteChangesBytesInPlaceAndWritesGoOnAtTheEnd) {
  testing::TempFolder folder;
  auto files = MakeFolderFileSystem(folder.PathText());
  auto file = files->CreateForWriting("ABC!.ZIP");
  file->Write("header....");
  file->Write(std::string(100'000, 'd'));
  file->Rewrite(6, "HEAD");  // within the first write
  file->Rewrite(9, ".dd");   // across two writes
  file->Write("tail");
  file->Rewrite(100'009, "T");  // the last byte of the second write
  file->Commit();
  // Compared as a whole, but not printed: the file is long.
  EXPECT_TRUE(folder.Read("ABC!.ZIP") == "headerHEA.dd" + std::string(99'997, 'd') + "Ttail");
}

TEST(FolderFileSystemTest, FoldersAndMissingFilesDoNotOpen) {
  testing::TempFolder folder;
  fs::create_directory(folder.Path() / "E1M1.MAP");
  auto files = MakeFolderFileSystem(folder.PathText());
  for (const char* name : {"E1M1.MAP", "e1m1.map", "NONE.MAP", ".MAP"}) {
    try {
      files->OpenForReading(name);
      ADD_FAILURE() << name << " opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.operation(), FileError::Operation::kOpen);
      EXPECT_EQ(error.name(), name);
    }
  }
  EXPECT_THROW(files->CreateForWriting("E1M1.MAP"), FileError);
}

TEST(FolderFileSystemTest, DeleteIsSilentAndFindsAnyCase) {
  testing::TempFolder folder;
  folder.Write("abc#.txt", "x");
  auto files = MakeFolderFileSystem(folder.PathText());
  files->Delete("ABC#.TXT");
  files->Delete("ABC#.TXT");  // already gone: no error
  EXPECT_TRUE(folder.Files().empty());
}

#ifdef _WIN32
// A hidden or system file keeps those attributes when replaced, and takes no
// others with it.
TEST(FolderFileSystemTest, ReplacedFileKeepsItsHiddenAndSystemAttributes) {
  testing::TempFolder folder;
  folder.Write("abc#.bat", "old");
  const fs::path path = folder.Path() / "abc#.bat";
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), kept | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), kept));
  auto files = MakeFolderFileSystem(folder.PathText());
  auto file = files->CreateForWriting("ABC#.BAT");
  file->Write("new");
  file->Commit();
  EXPECT_EQ(folder.Read("abc#.bat"), "new");
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & (kept | FILE_ATTRIBUTE_READONLY), kept);
}
#endif

}  // namespace
}  // namespace moldux
