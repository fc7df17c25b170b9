#include "diagnostics/line_numbers.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>

namespace moldux {

namespace {

// Large enough for the files read, small enough that a check of many small
// quote files touches little fresh memory.
constexpr std::size_t kBlockSize = std::size_t{64} << 10;
constexpr char kEndOfText = 26;

// Counts line ends across blocks; a CR LF split by a block edge counts once.
class LineCounter {
 public:
  // Takes the next byte of the file.
  void Take(char byte) {
    if (byte == '\r' || (byte == '\n' && previous_ != '\r')) ++line_ends_;
    previous_ = byte;
  }
  std::uint64_t LineOfNext() const { return line_ends_ + 1; }
  // The LF of a CR LF stands on the line the CR ends.
  bool EndsCrLf(char byte) const { return byte == '\n' && previous_ == '\r'; }

 private:
  std::uint64_t line_ends_ = 0;
  char previous_ = 0;
};

}  // namespace

LineNumbers CountLines(FileSystem& files, const std::string& name,
                       const std::vector<std::uint64_t>& offsets) {
  LineNumbers result;
  result.lines.assign(offsets.size(), 1);
  if (offsets.empty()) return result;
  std::vector<std::size_t> order(offsets.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
  std::size_t next = 0;  // in `order`
  // Offset 0 is on line 1 whatever the file holds.
  while (next < order.size() && offsets[order[next]] == 0) ++next;
  if (next == order.size()) return result;

  LineCounter counter;
  std::uint64_t line_of_last_byte = 1;
  std::uint64_t position = 0;
  try {
    std::unique_ptr<InputFile> file = files.OpenForReading(name);
    auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    bool ended = false;
    while (!ended && next < order.size()) {
      const std::size_t got = file->Read(block.get(), kBlockSize);
      if (got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
        while (next < order.size() && offsets[order[next]] == position) {
          result.lines[order[next++]] = counter.LineOfNext();
        }
        if (block[i] == kEndOfText) {
          result.cut_by_end_of_text = i + 1 < got || file->Read(block.get(), 1) > 0;
          ended = true;
          break;
        }
        if (!counter.EndsCrLf(block[i])) line_of_last_byte = counter.LineOfNext();
        counter.Take(block[i]);
        ++position;
      }
    }
  } catch (const FileError&) {
    // Lines past a read failure stay 1; the finding itself says what failed.
  }
  // Offsets at or beyond the end of the input: the line of the last byte.
  for (; next < order.size(); ++next) {
    const std::size_t index = order[next];
    result.lines[index] = offsets[index] == position ? counter.LineOfNext() : line_of_last_byte;
  }
  return result;
}

}  // namespace moldux
