// The Windows console device with its standard handles on files and pipes:
// output held back until the screen asks for it, a line read only after
// everything written was sent, and read failures told from the end of the
// input. (The POSIX console is seen on a real terminal in tests/terminal.)
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/console_device.h"
#include "platform/system.h"
#include "support/temp_folder.h"

namespace moldux {
namespace {

// Standard output goes to a file of the folder while the object lives;
// standard input is `input`.
class StandardHandles {
 public:
  StandardHandles(const testing::TempFolder& folder, HANDLE input)
      : saved_output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        saved_input_(GetStdHandle(STD_INPUT_HANDLE)) {
    const std::filesystem::path path = folder.Path() / "output";
    output_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    SetStdHandle(STD_INPUT_HANDLE, input);
  }
  ~StandardHandles() {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_output_);
    SetStdHandle(STD_INPUT_HANDLE, saved_input_);
    CloseHandle(output_);
  }

 private:
  HANDLE saved_output_;
  HANDLE saved_input_;
  HANDLE output_;
};

HANDLE OpenForReading(const std::filesystem::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsConsoleTest, OutputIsSentWhenFlushedBeforeReadingAndAtTheEnd) {
  testing::TempFolder folder;
  folder.Write("typed", "answer\r\n");
  HANDLE input = OpenForReading(folder.Path() / "typed");
  {
    StandardHandles handles(folder, input);
    std::unique_ptr<ConsoleDevice> console = MakeSystemConsole();
    EXPECT_FALSE(console->OutputIsTerminal());
    EXPECT_FALSE(console->InputIsTerminal());
    console->Write("title");
    EXPECT_EQ(folder.Read("output"), "");  // held back
    console->Flush();
    EXPECT_EQ(folder.Read("output"), "title");
    console->Write(" prompt? ");
    EXPECT_EQ(console->ReadLine(255), "answer");
    EXPECT_EQ(folder.Read("output"), "title prompt? ");
    console->Write(std::string(4096, 'x'));  // 4 KiB go at once
    EXPECT_EQ(folder.Read("output").size(), 14u + 4096u);
    console->Write("summary");
    EXPECT_EQ(console->ReadLine(255), std::nullopt);
    console->Write(" end");
  }
  EXPECT_EQ(folder.Read("output"), "title prompt? " + std::string(4096, 'x') + "summary end");
  CloseHandle(input);
}

TEST(WindowsConsoleTest, ReadFailureIsAnInputErrorAndAClosedPipeIsTheEnd) {
  testing::TempFolder folder;
  {
    StandardHandles handles(folder, nullptr);  // no standard input at all
    std::unique_ptr<ConsoleDevice> console = MakeSystemConsole();
    EXPECT_THROW(console->ReadLine(255), InputError);
  }
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
  DWORD put = 0;
  WriteFile(writing, "last", 4, &put, nullptr);
  CloseHandle(writing);
  {
    StandardHandles handles(folder, reading);
    std::unique_ptr<ConsoleDevice> console = MakeSystemConsole();
    EXPECT_EQ(console->ReadLine(255), "last");
    EXPECT_EQ(console->ReadLine(255), std::nullopt);
  }
  CloseHandle(reading);
}

}  // namespace
}  // namespace moldux
#endif
