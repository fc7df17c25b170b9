// A generated file being written. Its text is collected in memory and handed
// to a new version of the file (see OutputFile) a chunk at a time, so that
// memory stays bounded however long the file grows; a file shorter than a
// chunk takes a single write. The file's name changes only when it is closed:
// then it holds the whole text. Destroyed without Close, the earlier file of
// that name stays as it was. Line ends are CR LF; nothing is added at the end.
#ifndef MOLDUX_OUTPUT_FILE_TEXT_OUTPUT_H_
#define MOLDUX_OUTPUT_FILE_TEXT_OUTPUT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "output/text_output.h"
#include "platform/file_system.h"

namespace moldux {

class FileTextOutput : public TextOutput {
 public:
  // The text collected before it is handed to the file.
  static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

  // Starts a new version of the file. Throws FileError when it cannot be
  // created (the name is a folder, say).
  FileTextOutput(FileSystem& files, const std::string& name);

  // Writes the rest of the text and puts the file in place; further calls do
  // nothing. Throws FileError when the text could not be written in full.
  // After a failed write, text given to the output is dropped.
  void Close();

  // The text not yet handed to the file: all of it while it stays under
  // kChunkSize and the file is open.
  const std::string& Text() const { return text_; }

 protected:
  void Emit(std::string_view bytes) override;
  std::string_view LineEnd() const override { return "\r\n"; }

 private:
  std::unique_ptr<OutputFile> file_;
  std::string text_;
};

}  // namespace moldux

#endif  // MOLDUX_OUTPUT_FILE_TEXT_OUTPUT_H_
