/*
 * Checks the zip writer without a file system: MemorySink collects what it writes, and StringInput
 * plays the file being packed, with a length and a point of failure the test can choose. Members
 * are added in order and Finish closes the archive, after which List and Inflate read the bytes
 * back. Further tests cover the packed DOS date and time, the refusal of archives that grow too
 * large, and errors thrown by the input or the sink.
 */
#include "archive/zip_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "support/zip_listing.h"

namespace moldux {
namespace {

using testing::Inflate;
using testing::List;
using testing::Listed;

// The archive's bytes, with a count of the calls that produced them.
class MemorySink : public OutputFile {
 public:
  // Throws before it appends, so a failed call leaves the bytes and the count as they were.
  void Write(std::string_view bytes) override {
    if (fail_) throw FileError(FileError::Operation::kWrite, "A.ZIP", "No space left on device");
    bytes_.append(bytes);
    ++writes_;
  }
  // Replaces bytes already written and must stay within them, so the length does not change.
  // ASSERT_LE returns from the function on failure, which compiles because this one returns void.
  void Rewrite(std::uint64_t offset, std::string_view bytes) override {
    ASSERT_LE(offset + bytes.size(), bytes_.size());
    bytes_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    ++rewrites_;
  }
  void Commit() override {}
  std::string bytes_;
  int writes_ = 0;
  int rewrites_ = 0;
  bool fail_ = false;
};

// A file's content; it can claim another length and fail after some bytes.
class StringInput : public InputFile {
 public:
  explicit StringInput(std::string bytes, std::size_t fail_at = SIZE_MAX)
      : bytes_(std::move(bytes)), length_(bytes_.size()), fail_at_(fail_at) {}
  // Delivers the bytes before fail_at_ and throws on the next call. With 10 bytes, fail_at_ 4 and
  // a buffer of 8, the first call returns 4 and the second throws. At the end of the content it
  // returns 0.
  std::size_t Read(char* buffer, std::size_t size) override {
    ++reads_;
    if (position_ >= fail_at_) throw FileError(FileError::Operation::kRead, "IN.RAW", "I/O error");
    const std::size_t count = std::min({size, bytes_.size() - position_, fail_at_ - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  std::uint64_t Length() override { return length_; }

  std::string bytes_;
  // Starts as the true size; a test may change it to play a file whose reported length is wrong.
  std::uint64_t length_;
  std::size_t fail_at_;
  std::size_t position_ = 0;
  int reads_ = 0;
};

// A fixed seed gives the same bytes in each run. Random bytes hardly compress, so the packed size
// stays close to `size`.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::uint32_t Crc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The date packs the years since 1980, the month and the day into 7, 4 and 5 bits, the time the
// hour, the minute and half the seconds into 5, 6 and 5. So 9 seconds are stored as 4 and read
// back as 8, and the seven year bits end at 1980 + 127 = 2107.
TEST(DosTimestampTest, FieldsAndClamping) {
  struct Case {
    ClockReading reading;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {{2011, 12, 21, 14, 5, 9, 57}, 2011, 12, 21, 14, 5, 8},     // odd seconds round down
      {{1980, 1, 1, 0, 0, 0, 0}, 1980, 1, 1, 0, 0, 0},            // the first moment
      {{1979, 12, 31, 23, 59, 59, 99}, 1980, 1, 1, 0, 0, 0},      // before it: clamped
      {{1970, 1, 1, 0, 0, 0, 0}, 1980, 1, 1, 0, 0, 0},            // SOURCE_DATE_EPOCH=0
      {{2107, 12, 31, 23, 59, 59, 0}, 2107, 12, 31, 23, 59, 58},  // the last moment
      {{2108, 1, 1, 0, 0, 0, 0}, 2107, 12, 31, 23, 59, 58},       // after it: clamped
      {{31690, 6, 1, 12, 0, 0, 0}, 2107, 12, 31, 23, 59, 58},
  };
  for (const Case& c : cases) {
    const DosTimestamp stamp = DosTimestampOf(c.reading);
    SCOPED_TRACE(c.reading.year);
    EXPECT_EQ(stamp.date >> 9, c.year - 1980);
    // Shifts bind tighter than &, so this takes the four bits above the day.
    EXPECT_EQ(stamp.date >> 5 & 15, c.month);
    EXPECT_EQ(stamp.date & 31, c.day);
    EXPECT_EQ(stamp.time >> 11, c.hour);
    EXPECT_EQ(stamp.time >> 5 & 63, c.minute);
    EXPECT_EQ((stamp.time & 31) * 2, c.second);
  }
}

const DosTimestamp kStamp = DosTimestampOf({2011, 12, 21, 14, 5, 9, 0});

TEST(ZipWriterTest, MembersInOrderWithTheirCrcSizesAndData) {
  const std::string text = "[Episode1]\r\nTitle = pier\r\n" + std::string(300, 'x');
  // Larger than a block both read and written: its header has left the
  // block when its sizes are known, and is written over through the sink.
  const std::string noise = RandomBytes(700'000, 1);
  MemorySink sink;
  ZipWriter zip(sink, kStamp);
  StringInput first(text), empty(""), second(noise);
  zip.Add("EP1!.INI", first);
  zip.Add("EMPTY.MAP", empty);
  zip.Add("NOISE.RAW", second);
  zip.Finish();
  // The headers of the two small members were still in the block when their sizes became known, so
  // NOISE.RAW accounts for the single rewrite.
  EXPECT_EQ(sink.rewrites_, 1);
  EXPECT_EQ(sink.bytes_.size(), zip.Position());

  const std::vector<Listed> members = List(sink.bytes_);
  ASSERT_EQ(members.size(), 3u);
  const std::string* contents[] = {&text, nullptr, &noise};
  const char* names[] = {"EP1!.INI", "EMPTY.MAP", "NOISE.RAW"};
  for (std::size_t i = 0; i < 3; ++i) {
    const Listed& member = members[i];
    EXPECT_EQ(member.name, names[i]);
    EXPECT_EQ(member.time, kStamp.time);
    EXPECT_EQ(member.date, kStamp.date);
    if (contents[i] == nullptr) {  // an empty file is stored
      EXPECT_EQ(member.method, 0u);
      EXPECT_EQ(member.size, 0u);
      EXPECT_EQ(member.compressed_size, 0u);
      EXPECT_EQ(member.crc, 0u);
      continue;
    }
    EXPECT_EQ(member.method, 8u);
    EXPECT_EQ(member.size, contents[i]->size());
    EXPECT_EQ(member.crc, Crc(*contents[i]));
    EXPECT_EQ(Inflate(member.data, member.size), *contents[i]);
  }
  EXPECT_LT(members[0].compressed_size, text.size());
}

TEST(ZipWriterTest, SameMembersGiveTheSameBytes) {
  auto write = [](DosTimestamp stamp) {
    MemorySink sink;
    ZipWriter zip(sink, stamp);
    StringInput a("alpha"), b(RandomBytes(300'000, 2));
    zip.Add("A.MAP", a);
    zip.Add("B.RAW", b);
    zip.Finish();
    return sink.bytes_;
  };
  const std::string once = write(kStamp);
  EXPECT_EQ(write(kStamp), once);
  // Another moment changes the time fields alone.
  const std::string later = write(DosTimestampOf({2012, 1, 1, 0, 0, 0, 0}));
  ASSERT_EQ(later.size(), once.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < once.size(); ++i) differing += once[i] != later[i];
  EXPECT_GT(differing, 0u);
  // An upper bound and not an exact count, because single bytes of the two stamps may happen to
  // agree.
  EXPECT_LE(differing, 4u * 2u * 2u);  // two members, two headers, four bytes each
}

// A member made in memory gives the bytes that the same content read from a
// file gives.
TEST(ZipWriterTest, MemberFromMemoryIsWrittenAsFromAFile) {
  const std::string content = RandomBytes(600'000, 5) + "DATA \"A.SFX\" as 12000;\r\n";
  MemorySink from_file, from_memory;
  {
    ZipWriter zip(from_file, kStamp);
    StringInput input(content), empty("");
    zip.Add("A!.RFS", input);
    zip.Add("B.RAW", empty);
    zip.Finish();
  }
  {
    ZipWriter zip(from_memory, kStamp);
    zip.Add("A!.RFS", content);
    zip.Add("B.RAW", std::string_view());
    zip.Finish();
  }
  EXPECT_EQ(from_memory.bytes_, from_file.bytes_);
}

// The small limit makes each refusal reachable with little data. A local header takes 30 bytes and
// the name 7, so 990 random bytes come to at least 1027 and fail in Add. With 900 the member ends
// near 942 and fits, but the directory's 53 bytes and the 22 of the end record pass 1000 in
// Finish.
TEST(ZipWriterTest, RefusesWhatDoesNotFitTheSizeFields) {
  struct Case {
    const char* what;
    std::uint64_t limit;
    std::size_t content;
    std::uint64_t claimed;  // the length the file reports
    const char* member;     // named in the refusal; empty for the directory
    bool read_at_all;
  } cases[] = {
      {"file longer than the limit", 1000, 10, 1001, "BIG.MAP", false},
      {"file grows past the limit", 1000, 1001, 10, "BIG.MAP", true},
      {"deflate output passes the limit", 1000, 990, 990, "BIG.MAP", true},
      {"central directory passes the limit", 1000, 900, 900, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySink sink;
    ZipWriter zip(sink, kStamp, c.limit);
    StringInput input(RandomBytes(c.content, 3));
    // Lets the reported length disagree with the content: 10 bytes claiming 1001 are refused
    // before any read, 1001 claiming 10 while reading.
    input.length_ = c.claimed;
    try {
      zip.Add("BIG.MAP", input);
      zip.Finish();
      ADD_FAILURE() << "no refusal";
    } catch (const ArchiveTooLarge& error) {
      EXPECT_EQ(error.member(), c.member);
    }
    EXPECT_EQ(input.reads_ > 0, c.read_at_all);
  }
}

TEST(ZipWriterTest, ReadAndWriteFailuresPassThrough) {
  MemorySink sink;
  ZipWriter zip(sink, kStamp);
  // Fails halfway, when part of the member has already been read.
  StringInput failing(RandomBytes(600'000, 4), 300'000);
  try {
    zip.Add("IN.RAW", failing);
    ADD_FAILURE() << "no read failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.operation(), FileError::Operation::kRead);
    EXPECT_EQ(error.name(), "IN.RAW");
  }

  MemorySink full;
  full.fail_ = true;
  ZipWriter other(full, kStamp);
  StringInput small("tiny");
  other.Add("TINY.MAP", small);  // still in the block
  try {
    // The member first reaches the sink here, so the write error comes from Finish and not from
    // Add.
    other.Finish();
    ADD_FAILURE() << "no write failure";
  } catch (const FileError& error) {
    EXPECT_EQ(error.operation(), FileError::Operation::kWrite);
  }
}

}  // namespace
}  // namespace moldux
