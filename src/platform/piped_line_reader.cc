#include "platform/piped_line_reader.h"

#include "platform/console_device.h"

namespace moldux {

std::optional<std::string> PipedLineReader::ReadLine(std::size_t max_length) {
  std::string line;
  std::size_t length = 0;  // the bytes of the line so far, also those cut off
  bool any = false;
  for (;;) {
    if (next_ == filled_) {
      filled_ = read_(buffer_, sizeof buffer_);
      next_ = 0;
      if (filled_ == 0) break;
    }
    const char byte = buffer_[next_++];
    any = true;
    if (byte == '\n') {
      if (!line.empty() && line.back() == '\r' && line.size() <= max_length) line.pop_back();
      break;
    }
    if (++length > kPipedLineLimit) throw InputError("line longer than 1 MiB");
    // One byte beyond the limit is kept to recognise a CR before the LF.
    if (line.size() <= max_length) line.push_back(byte);
  }
  if (!any) return std::nullopt;
  if (line.size() > max_length) line.resize(max_length);
  return line;
}

}  // namespace moldux
