// Turns byte offsets in a text file into line numbers, counting every line
// end the field reader knows (CR LF, CR alone, LF alone) as one. Fields carry
// only their offset while a file is read, so the cost of counting lines is
// paid only for files that have findings.
#ifndef MOLDUX_DIAGNOSTICS_LINE_NUMBERS_H_
#define MOLDUX_DIAGNOSTICS_LINE_NUMBERS_H_

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace moldux {

// Stands for the end of the input (the end of the file, or a byte 26): its
// line is that of the last byte before it, 1 in an empty file.
inline constexpr std::uint64_t kEndOfInputOffset = std::numeric_limits<std::uint64_t>::max();

struct LineNumbers {
  std::vector<std::uint64_t> lines;  // one per offset asked for, from 1
  // A byte 26 ended the input with more bytes after it: the reader never
  // saw them.
  bool cut_by_end_of_text = false;
};

// Reads the file `name` from its start, as far as the largest offset asks
// for (to its end for kEndOfInputOffset), and gives the line of each offset.
// A file that cannot be read gives line 1 from where reading fails on.
LineNumbers CountLines(FileSystem& files, const std::string& name,
                       const std::vector<std::uint64_t>& offsets);

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_LINE_NUMBERS_H_
