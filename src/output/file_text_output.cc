#include "output/file_text_output.h"

namespace moldux {

FileTextOutput::FileTextOutput(FileSystem& files, const std::string& name)
    : TextOutput(0), file_(files.CreateForWriting(name)) {}

void FileTextOutput::Emit(std::string_view bytes) {
  if (!file_) return;  // closed, or lost to a failed write
  text_.append(bytes);
  if (text_.size() < kChunkSize) return;
  try {
    file_->Write(text_);
  } catch (...) {
    // The new version is lost; the earlier file stays and Close does nothing.
    file_.reset();
    text_.clear();
    throw;
  }
  text_.clear();
}

void FileTextOutput::Close() {
  if (!file_) return;
  std::unique_ptr<OutputFile> file = std::move(file_);
  if (!text_.empty()) file->Write(text_);
  file->Commit();
}

}  // namespace moldux
