// A generated file being written: created (or emptied) when it is opened, its
// text collected in memory and handed to the file system in one write when it
// is closed. Line ends are CR LF; nothing is added at the end.
#ifndef MOLDUX_CONSOLE_FILE_TEXT_OUTPUT_H_
#define MOLDUX_CONSOLE_FILE_TEXT_OUTPUT_H_

#include <memory>
#include <string>
#include <string_view>

#include "console/text_output.h"
#include "platform/file_system.h"

namespace moldux {

class FileTextOutput : public TextOutput {
 public:
  // Creates or empties the file. Throws FileError when it cannot be created.
  FileTextOutput(FileSystem& files, const std::string& name);

  // Writes the collected text and closes the file; further calls do nothing.
  // Throws FileError when the text could not be written in full.
  void Close();

  // The text written so far.
  const std::string& Text() const { return text_; }

 protected:
  void Emit(std::string_view bytes) override { text_.append(bytes); }
  std::string_view LineEnd() const override { return "\r\n"; }

 private:
  std::unique_ptr<OutputFile> file_;
  std::string text_;
};

}  // namespace moldux

#endif  // MOLDUX_CONSOLE_FILE_TEXT_OUTPUT_H_
