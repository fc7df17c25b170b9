/*
 * Sets up an episode in a temporary folder, runs the program on it and hands back the outcome or
 * the files it wrote. CleanFiles joins the other parts: WriteEpisode fills a fresh folder, RunIn
 * is expected to end with status 0, and the generated files are read into a map before the folder
 * object goes.
 */
#include "support/disk_episode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/system.h"

namespace moldux::testing {
namespace {

// The descriptors open in this process; 0 where that cannot be seen.
int OpenDescriptors() {
#ifdef __linux__
  int count = 0;
  // The listing itself holds a descriptor open and is counted too; RunIn compares two such counts,
  // so it cancels out.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
#else
  // Equal counts before and after let the check in RunIn pass here.
  return 0;
#endif
}

}  // namespace

void WriteEpisode(const TempFolder& folder, const std::string& definition,
                  const std::string& title) {
  folder.Write(definition, "[epi]\r\n" + title +
                               "\r\n[map]\r\ne1m1 \"one\"\r\ne1m2 \"two\"\r\n"
                               "[art]\r\n000 art1\r\n[snd]\r\n12000 boom\r\n[end]\r\n");
  folder.Write("E1M1.QUO", "[aut]\r\nsomeone\r\n[quo]\r\n01 first\r\n[end]\r\n");
  folder.Write("E1M2.QUO", "[quo]\r\n01 second\r\n[end]\r\n");
  for (const char* name : {"E1M1.MAP", "E1M2.MAP", "ART1.ART"}) folder.Write(name, "x");
  folder.Write("BOOM.RAW", std::string(3000, '\x80'));
}

std::string LongQuoteFile(int messages) {
  std::string quotes = "[quo]\r\n";
  for (int i = 0; i < messages; ++i)
    quotes += "01 a message of some length, number " + std::to_string(i) + "\r\n";
  return quotes + "[end]\r\n";
}

RunOutcome RunIn(const TempFolder& folder, const std::string& definition) {
  std::unique_ptr<FileSystem> files = MakeFolderFileSystem(folder.PathText());
  // Counted after the file system object exists, so that whatever it holds open is not blamed on
  // the run.
  const int before = OpenDescriptors();
  const RunOutcome outcome = RunOnce(*files, {"abc"}, {definition});
  EXPECT_EQ(OpenDescriptors(), before) << "a file was left open";
  return outcome;
}

std::map<std::string, std::string> CleanFiles(const std::string& definition,
                                              const std::string& title) {
  TempFolder folder;
  WriteEpisode(folder, definition, title);
  EXPECT_EQ(RunIn(folder, definition).status, 0);
  std::map<std::string, std::string> files;
  for (const std::string& name : kGeneratedNames) files[name] = folder.Read(name);
  return files;
}

}  // namespace moldux::testing
