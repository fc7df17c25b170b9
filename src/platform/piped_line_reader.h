// Splits bytes read in blocks from a pipe or file into lines, for the
// consoles of every system when their input is not a terminal.
#ifndef MOLDUX_PLATFORM_PIPED_LINE_READER_H_
#define MOLDUX_PLATFORM_PIPED_LINE_READER_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace moldux {

// The longest line read from a pipe or file, in bytes without its line end;
// a longer one is taken as a failure of the input (InputError), so that an
// endless input without line ends cannot keep the program reading.
inline constexpr std::size_t kPipedLineLimit = std::size_t{1} << 20;

class PipedLineReader {
 public:
  // `read` fills up to `size` bytes of `buffer` and returns how many; 0 at
  // the end of the input. It throws InputError on failure.
  using BlockReader = std::function<std::size_t(char* buffer, std::size_t size)>;

  explicit PipedLineReader(BlockReader read) : read_(std::move(read)) {}

  // The next line without its LF (and without a CR right before it), cut to
  // `max_length` bytes; nullopt when the input ended before any byte. Throws
  // InputError when the line runs over kPipedLineLimit bytes.
  std::optional<std::string> ReadLine(std::size_t max_length);

 private:
  BlockReader read_;
  char buffer_[4096];
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_PIPED_LINE_READER_H_
