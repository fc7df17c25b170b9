// A ZIP archive written as a stream, after PKWARE's APPNOTE: for each member
// a local file header and its data (deflate, or stored when the member is
// empty), then the central directory and its end record. No ZIP64 and no
// extra fields: every size and offset must fit the 32-bit fields, and the
// archive is refused when it would not. The same members and timestamp give
// the same bytes on every system.
#ifndef MOLDUX_ARCHIVE_ZIP_ARCHIVE_H_
#define MOLDUX_ARCHIVE_ZIP_ARCHIVE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace moldux {

// The MS-DOS date and time fields that ZIP records for each member.
struct DosTimestamp {
  std::uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
};

// The timestamp of `reading`, clamped to what the fields can hold: a moment
// before 1980-01-01 00:00:00 becomes that moment, one after 2107-12-31
// 23:59:58 becomes that one. Odd seconds are rounded down.
DosTimestamp DosTimestampOf(const ClockReading& reading);

// The archive would not fit the 32-bit fields of a ZIP file. `member` is the
// member that made it too large; empty for the central directory. `archive`
// is the archive's file name, filled in by whoever names the file (ZipWriter
// does not know it); empty until then.
class ArchiveTooLarge : public std::runtime_error {
 public:
  explicit ArchiveTooLarge(std::string member, std::string archive = "")
      : std::runtime_error("archive too large at " + member),
        member_(std::move(member)),
        archive_(std::move(archive)) {}
  const std::string& member() const { return member_; }
  const std::string& archive() const { return archive_; }

 private:
  std::string member_;
  std::string archive_;
};

class ZipWriter {
 public:
  // The largest value a ZIP size or offset field may hold (all ones marks
  // ZIP64): the limit for the archive's length and each member's size.
  static constexpr std::uint64_t kLargestSize = 0xFFFFFFFE;

  // Starts an archive written to `file` (from its start, in blocks; a local
  // header that has left the block is completed with Rewrite), every member
  // stamped with `stamp`. `size_limit` lowers the limit above for tests.
  ZipWriter(OutputFile& file, DosTimestamp stamp, std::uint64_t size_limit = kLargestSize);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds a member named `name` (stored as given, byte for byte) holding
  // everything `input` yields from where it stands to its end, read and
  // compressed a block at a time. Throws FileError when reading or writing
  // fails and ArchiveTooLarge when the member or the archive passes the
  // limit; the archive is then unusable.
  void Add(const std::string& name, InputFile& input);

  // Adds a member named `name` holding `bytes`, a file made in memory.
  // Throws like Add.
  void Add(const std::string& name, std::string_view bytes);

  // Writes the central directory and its end record and hands every byte to
  // the file; committing it is the caller's. Call it once, after the last
  // Add. Throws like Add.
  void Finish();

  // The number of bytes of the archive so far, handed to the file or not.
  std::uint64_t Position() const { return flushed_ + used_; }

 private:
  struct Member {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t size = 0;
    std::uint64_t header_offset = 0;
    bool deflated = false;
  };
  struct Deflater;

  // The fields that a local header and its central directory entry share,
  // from the version needed to the extra field length.
  void PutSharedFields(std::string& out, const Member& member) const;
  void Put(std::string_view bytes);
  // Runs the compressor over its pending input into the output block.
  void Deflate(bool finish, const std::string& name);
  void Flush();
  // Writes `bytes` over the archive at `offset`, in the block while it is
  // still there, through the file otherwise.
  void Patch(std::uint64_t offset, std::string_view bytes);
  void CheckLimit(std::uint64_t value, const std::string& name) const;

  OutputFile& file_;
  DosTimestamp stamp_;
  std::uint64_t limit_;
  std::unique_ptr<Deflater> deflater_;
  std::vector<char> input_block_;
  std::vector<char> output_block_;
  std::size_t used_ = 0;       // bytes of output_block_ not yet handed over
  std::uint64_t flushed_ = 0;  // bytes handed to the file
  std::vector<Member> members_;
};

// Writes the archive file `archive_name`: a ZipWriter stamping every member
// with `stamp` is handed to `add_members`, then finished, and the file takes
// its name only when complete (an earlier one is kept on any failure).
// Throws what `add_members` and the writer throw, ArchiveTooLarge naming
// `archive_name` as its archive.
void WriteZipFile(FileSystem& files, const std::string& archive_name, DosTimestamp stamp,
                  const std::function<void(ZipWriter&)>& add_members);

}  // namespace moldux

#endif  // MOLDUX_ARCHIVE_ZIP_ARCHIVE_H_
