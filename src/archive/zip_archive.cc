#include "archive/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace moldux {

namespace {

constexpr std::size_t kBlockSize = std::size_t{256} << 10;

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
// Where the CRC and the two sizes stand in a local header.
constexpr std::uint64_t kLocalCrcOffset = 14;

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// Version 2.0 of the format (deflate) on an MS-DOS host: names and times
// are read as DOS gives them, on every system.
constexpr std::uint16_t kVersionMadeBy = 20;
constexpr std::uint16_t kVersionDeflate = 20;
constexpr std::uint16_t kVersionStored = 10;

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint64_t value) {
  Put16(out, static_cast<std::uint32_t>(value & 0xFFFF));
  Put16(out, static_cast<std::uint32_t>((value >> 16) & 0xFFFF));
}

// The bytes of a member made in memory, read as a file would be.
class BytesInput : public InputFile {
 public:
  explicit BytesInput(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_.size());
    if (count == 0) return 0;  // an empty view may have no data at all
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
  }
  std::uint64_t Length() override { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

}  // namespace

DosTimestamp DosTimestampOf(const ClockReading& reading) {
  ClockReading at = reading;
  if (at.year < 1980) at = ClockReading{1980, 1, 1, 0, 0, 0, 0};
  if (at.year > 2107) at = ClockReading{2107, 12, 31, 23, 59, 58, 0};
  DosTimestamp stamp;
  stamp.time = static_cast<std::uint16_t>(at.hour << 11 | at.minute << 5 | at.second / 2);
  stamp.date = static_cast<std::uint16_t>((at.year - 1980) << 9 | at.month << 5 | at.day);
  return stamp;
}

// One raw deflate stream (no zlib or gzip wrapper), reset for each member.
struct ZipWriter::Deflater {
  Deflater() {
    // Level 6, a 32 KiB window and zlib's default memory: what zip tools use
    // by default, and the same bytes from the same zlib on every system.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~Deflater() { deflateEnd(&stream); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  z_stream stream{};
};

ZipWriter::ZipWriter(OutputFile& file, DosTimestamp stamp, std::uint64_t size_limit)
    : file_(file),
      stamp_(stamp),
      limit_(std::min(size_limit, kLargestSize)),
      deflater_(std::make_unique<Deflater>()),
      input_block_(kBlockSize),
      output_block_(kBlockSize) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::Add(const std::string& name, InputFile& input) {
  if (name.size() > 0xFFFF) throw ArchiveTooLarge(name);
  // A file that could never fit is refused before a byte of it is read.
  CheckLimit(input.Length(), name);

  Member member;
  member.name = name;
  member.header_offset = Position();
  std::size_t got = input.Read(input_block_.data(), input_block_.size());
  // An empty file is stored, as zip tools do: deflate would make it longer.
  member.deflated = got > 0;

  // The CRC and sizes are not known yet; they are written over the header
  // once the data is out, so that the archive is read in one pass.
  std::string header;
  Put32(header, kLocalHeaderSignature);
  PutSharedFields(header, member);  // CRC and sizes still 0
  header += name;
  Put(header);
  CheckLimit(Position(), name);

  if (member.deflated) {
    z_stream& stream = deflater_->stream;
    deflateReset(&stream);
    const std::uint64_t data_start = Position();
    uLong crc = crc32(0, Z_NULL, 0);
    while (got > 0) {
      member.size += got;
      CheckLimit(member.size, name);
      const auto* bytes = reinterpret_cast<const Bytef*>(input_block_.data());
      crc = crc32(crc, bytes, static_cast<uInt>(got));
      stream.next_in = const_cast<Bytef*>(bytes);
      stream.avail_in = static_cast<uInt>(got);
      Deflate(false, name);
      got = input.Read(input_block_.data(), input_block_.size());
    }
    Deflate(true, name);
    member.crc = static_cast<std::uint32_t>(crc);
    member.compressed_size = Position() - data_start;

    std::string fields;
    Put32(fields, member.crc);
    Put32(fields, member.compressed_size);
    Put32(fields, member.size);
    Patch(member.header_offset + kLocalCrcOffset, fields);
  }
  members_.push_back(std::move(member));
}

void ZipWriter::Add(const std::string& name, std::string_view bytes) {
  BytesInput input(bytes);
  Add(name, input);
}

void ZipWriter::Finish() {
  const std::uint64_t directory_offset = Position();
  for (const Member& member : members_) {
    std::string header;
    Put32(header, kCentralHeaderSignature);
    Put16(header, kVersionMadeBy);
    PutSharedFields(header, member);
    Put16(header, 0);  // comment length
    Put16(header, 0);  // disk number
    Put16(header, 0);  // internal attributes
    Put32(header, 0);  // external attributes
    Put32(header, member.header_offset);
    header += member.name;
    Put(header);
    CheckLimit(Position(), "");
  }
  if (members_.size() > 0xFFFF) throw ArchiveTooLarge("");
  const std::uint64_t directory_size = Position() - directory_offset;

  std::string end;
  Put32(end, kEndRecordSignature);
  Put16(end, 0);  // this disk
  Put16(end, 0);  // the disk where the directory starts
  Put16(end, static_cast<std::uint32_t>(members_.size()));
  Put16(end, static_cast<std::uint32_t>(members_.size()));
  Put32(end, directory_size);
  Put32(end, directory_offset);
  Put16(end, 0);  // comment length
  Put(end);
  CheckLimit(Position(), "");
  Flush();
}

void ZipWriter::PutSharedFields(std::string& out, const Member& member) const {
  Put16(out, member.deflated ? kVersionDeflate : kVersionStored);
  Put16(out, 0);  // flags
  Put16(out, member.deflated ? kMethodDeflate : kMethodStored);
  Put16(out, stamp_.time);
  Put16(out, stamp_.date);
  Put32(out, member.crc);
  Put32(out, member.compressed_size);
  Put32(out, member.size);
  Put16(out, static_cast<std::uint32_t>(member.name.size()));
  Put16(out, 0);  // extra field length
}

void ZipWriter::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == output_block_.size()) Flush();
    const std::size_t count = std::min(bytes.size(), output_block_.size() - used_);
    std::memcpy(output_block_.data() + used_, bytes.data(), count);
    used_ += count;
    bytes.remove_prefix(count);
  }
}

void ZipWriter::Deflate(bool finish, const std::string& name) {
  z_stream& stream = deflater_->stream;
  for (;;) {
    if (used_ == output_block_.size()) Flush();
    stream.next_out = reinterpret_cast<Bytef*>(output_block_.data() + used_);
    stream.avail_out = static_cast<uInt>(output_block_.size() - used_);
    const int result = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
    used_ = output_block_.size() - stream.avail_out;
    CheckLimit(Position(), name);
    if (result == Z_STREAM_ERROR) throw std::logic_error("deflate stream in a bad state");
    if (finish ? result == Z_STREAM_END : stream.avail_in == 0) return;
  }
}

void ZipWriter::Flush() {
  if (used_ == 0) return;
  file_.Write(std::string_view(output_block_.data(), used_));
  flushed_ += used_;
  used_ = 0;
}

void ZipWriter::Patch(std::uint64_t offset, std::string_view bytes) {
  if (offset < flushed_) {
    const std::size_t handed =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), flushed_ - offset));
    file_.Rewrite(offset, bytes.substr(0, handed));
    bytes.remove_prefix(handed);
    offset += handed;
  }
  std::memcpy(output_block_.data() + (offset - flushed_), bytes.data(), bytes.size());
}

void ZipWriter::CheckLimit(std::uint64_t value, const std::string& name) const {
  if (value > limit_) throw ArchiveTooLarge(name);
}

void WriteZipFile(FileSystem& files, const std::string& archive_name, DosTimestamp stamp,
                  const std::function<void(ZipWriter&)>& add_members) {
  std::unique_ptr<OutputFile> file = files.CreateForWriting(archive_name);
  try {
    ZipWriter zip(*file, stamp);
    add_members(zip);
    zip.Finish();
  } catch (const ArchiveTooLarge& error) {
    throw ArchiveTooLarge(error.member(), archive_name);
  }
  file->Commit();
}

}  // namespace moldux
