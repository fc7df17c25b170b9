// The findings of one input file while it is checked. Each starts at a byte
// offset of the file, and its message may name the line of a second offset;
// the lines are counted once, when the file's checks are done.
#ifndef MOLDUX_DIAGNOSTICS_FILE_FINDINGS_H_
#define MOLDUX_DIAGNOSTICS_FILE_FINDINGS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/finding.h"
#include "platform/file_system.h"

namespace moldux {

// Stands in a message for the line of the finding's second offset.
inline constexpr char kOtherLine[] = "\x01";
// Stands in a message for a note that a byte 26 cut the input short, when it
// did (otherwise for nothing).
inline constexpr char kCutNote[] = "\x02";

// A file shows at most this many warnings one by one; the rest are counted
// and summed up in one line, so that a huge file with a fault on every line
// keeps the report readable and the memory small. Errors are few (the run's
// first one and the missing files) and always shown.
inline constexpr std::size_t kWarningsShownPerFile = 1000;

class FileFindings {
 public:
  // `open_name` is the name the file is read by, `shown_name` the one the
  // findings show.
  FileFindings(std::string open_name, std::string shown_name);

  void Add(std::uint64_t offset, Severity severity, std::string message);
  // The same, with kOtherLine in `message` standing for the line of `other`.
  void Add(std::uint64_t offset, Severity severity, std::string message, std::uint64_t other);
  // The same, with the n-th kOtherLine in `message` standing for the line of
  // `others[n]`.
  void Add(std::uint64_t offset, Severity severity, std::string message,
           std::vector<std::uint64_t> others);
  // Adds like the first Add and returns a handle for Extend, or nothing when
  // the finding is only counted (beyond kWarningsShownPerFile). A handle
  // holds until MoveTo.
  std::optional<std::size_t> AddExtensible(std::uint64_t offset, Severity severity,
                                           std::string message,
                                           std::vector<std::uint64_t> others = {});
  // Appends `text` to the message of the finding `handle` stands for, so
  // that later findings about the same thing join its line; `others` stand
  // for the kOtherLine marks in `text`.
  void Extend(std::size_t handle, std::string_view text, std::vector<std::uint64_t> others = {});
  // A finding about the file as a whole, shown without a line.
  void AddForFile(Severity severity, std::string message);

  // Counts the lines (reading the file only when an offset needs it) and
  // appends the findings to `findings`, ordered by line, findings of one line
  // in the order they were added; after them one line that counts the
  // warnings not shown (beyond kWarningsShownPerFile), if any.
  void MoveTo(FileSystem& files, std::vector<Finding>& findings);

 private:
  struct Pending {
    std::uint64_t offset;
    std::vector<std::uint64_t> others;
    bool for_file;
    Severity severity;
    std::string message;
  };

  // Keeps `pending` unless the file shows enough already.
  void Keep(Pending pending);

  std::string open_name_;
  std::string shown_name_;
  std::vector<Pending> pending_;
  std::size_t shown_warnings_ = 0;
  std::uint64_t hidden_warnings_ = 0;
};

}  // namespace moldux

#endif  // MOLDUX_DIAGNOSTICS_FILE_FINDINGS_H_
