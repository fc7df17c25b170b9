#include "output/text_output.h"

#include <gtest/gtest.h>

#include "console/console_output.h"
#include "output/file_text_output.h"
#include "support/fake_console.h"
#include "support/memory_file_system.h"

namespace moldux {
namespace {

using testing::FakeConsole;
using testing::MemoryFileSystem;

TEST(FileTextOutputTest, LinesEndWithCrLfAndNothingIsAddedAtTheEnd) {
  MemoryFileSystem files;
  FileTextOutput out(files, "A.TXT");
  out.EndLine();
  out.EndLine();
  out.EndLine();
  out.Close();
  EXPECT_EQ(files.Read("A.TXT"), "\r\n\r\n\r\n");
}

TEST(FileTextOutputTest, EarlierFileStaysUntilTheNewOneIsClosed) {
  MemoryFileSystem files;
  files.Add("a.txt", "old content");
  {
    FileTextOutput dropped(files, "A.TXT");
    dropped.WriteText("lost");
  }
  EXPECT_EQ(files.Read("a.txt"), "old content");
  FileTextOutput out(files, "A.TXT");
  out.WriteText("new");
  EXPECT_EQ(files.Read("a.txt"), "old content");
  out.Close();
  out.Close();  // a second close does nothing
  EXPECT_EQ(files.Read("a.txt"), "new");
  EXPECT_EQ(files.Names(), std::vector<std::string>{"a.txt"});
}

TEST(FileTextOutputTest, LongTextIsHandedOverInChunks) {
  MemoryFileSystem files;
  const std::string line(1000, 'x');
  FileTextOutput out(files, "BIG.TXT");
  for (int i = 0; i < 3000; ++i) out.WriteLine(line);
  EXPECT_EQ(files.WriteCalls(), 2);  // two full chunks so far
  EXPECT_LT(out.Text().size(), FileTextOutput::kChunkSize);
  out.Close();
  EXPECT_EQ(files.WriteCalls(), 3);
  EXPECT_EQ(files.Read("BIG.TXT").size(), 3000u * 1002u);
}

TEST(FileTextOutputTest, FailedChunkDropsTheNewVersion) {
  MemoryFileSystem files;
  files.Add("FULL.TXT", "earlier");
  files.FailWritesTo("FULL.TXT");
  FileTextOutput out(files, "FULL.TXT");
  EXPECT_THROW(out.WriteText(std::string(FileTextOutput::kChunkSize, 'x')), FileError);
  out.WriteText("more");  // dropped
  out.Close();            // nothing left to put in place
  EXPECT_EQ(files.Read("FULL.TXT"), "earlier");
  EXPECT_EQ(files.WriteCalls(), 1);
}

TEST(FileTextOutputTest, FailuresNameTheFile) {
  MemoryFileSystem files;
  files.AddFolder("DIR.TXT");
  try {
    FileTextOutput out(files, "DIR.TXT");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.operation(), FileError::Operation::kCreate);
    EXPECT_EQ(error.name(), "DIR.TXT");
  }
  files.FailWritesTo("FULL.TXT");
  FileTextOutput full(files, "FULL.TXT");
  full.WriteText("x");
  EXPECT_THROW(full.Close(), FileError);
}

struct TabCase {
  int start_column;
  int target;
  bool new_line;
  int blanks;
};

TEST(ColumnTabTest, PadsOrStartsANewLine) {
  const TabCase cases[] = {
      {12, 21, false, 9}, {21, 21, false, 0}, {25, 21, true, 20},
      {1, 0, false, 0},   {3, 1, true, 0},    {14, 15, false, 1},
  };
  for (const TabCase& c : cases) {
    MemoryFileSystem files;
    FileTextOutput out(files, "T");
    const std::string before = std::string(static_cast<std::size_t>(c.start_column - 1), 'x');
    out.WriteText(before);
    out.ColumnTab(c.target);
    EXPECT_EQ(out.Text(), before + (c.new_line ? "\r\n" : "") +
                              std::string(static_cast<std::size_t>(c.blanks), ' '))
        << c.start_column << " to " << c.target;
  }
}

TEST(TextOutputTest, ControlBytesDoNotAdvanceTheColumn) {
  MemoryFileSystem files;
  FileTextOutput out(files, "T");
  out.WriteText("a\tb\x01\xe9");
  EXPECT_EQ(out.Column(), 4);
}

TEST(ConsoleOutputTest, PrintFormMovesToTheNextLineWhenItDoesNotFit) {
  FakeConsole device;
  ConsoleOutput console(device);
  console.WriteText(std::string(77, 'x'));
  console.PrintNumber(12, NumberKind::kSingle);  // " 12 " needs four columns, three are left
  EXPECT_EQ(device.Written(), std::string(77, 'x') + "\n 12 ");
}

TEST(ConsoleOutputTest, ColumnTabWrapsAtTheScreenWidth) {
  FakeConsole device;
  ConsoleOutput console(device);
  console.WriteText("ab");
  console.ColumnTab(85);  // the screen has 80 columns: column 5
  EXPECT_EQ(device.Written(), "ab  ");
}

}  // namespace
}  // namespace moldux
