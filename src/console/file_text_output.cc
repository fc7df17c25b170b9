/*
 * Creates a file and writes its text.
 */
#include "console/file_text_output.h"

namespace moldux {

FileTextOutput::FileTextOutput(FileSystem& files, const std::string& name)
    : TextOutput(0), file_(files.CreateForWriting(name)) {}

void FileTextOutput::Close() {
  if (!file_) return;
  // Empties file_ first, so a throwing write is not tried again.
  std::unique_ptr<OutputFile> file = std::move(file_);
  file->WriteAndClose(text_);
}

}  // namespace moldux
