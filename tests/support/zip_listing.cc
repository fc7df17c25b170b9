/*
 * Reads a ZIP archive from its end: the end record gives the number of members and the start of
 * the central directory, and each directory entry gives the offset of its local header, behind
 * which the stored bytes lie. Unzip builds on List and adds inflation and the CRC check.
 * Mismatches are recorded as gtest expectations, which do not stop the walk, so one archive can
 * report several.
 */
#include "support/zip_listing.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace moldux::testing {

std::uint32_t Read16(const std::string& bytes, std::size_t at) {
  // ZIP numbers are little-endian: the bytes 34 12 give 0x1234. The casts keep bytes from 0x80 up
  // from being sign-extended into the higher bits.
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

std::vector<Listed> List(const std::string& archive) {
  std::vector<Listed> members;
  if (archive.size() < 22) {
    ADD_FAILURE() << "no end record in " << archive.size() << " bytes";
    return members;
  }
  // An end record without a comment is 22 bytes long, so it has to fill exactly the end of the
  // archive.
  const std::size_t end = archive.size() - 22;
  EXPECT_EQ(Read32(archive, end), 0x06054b50u);
  const std::uint32_t count = Read16(archive, end + 10);
  // The count of entries on this disk equals the total when the archive is in one part.
  EXPECT_EQ(Read16(archive, end + 8), count);
  std::size_t at = Read32(archive, end + 16);
  // The directory's offset plus its size must lead straight to the end record, with no gap between
  // them.
  EXPECT_EQ(at + Read32(archive, end + 12), end);
  for (std::uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(Read32(archive, at), 0x02014b50u);
    Listed member;
    member.method = Read16(archive, at + 10);
    member.time = Read16(archive, at + 12);
    member.date = Read16(archive, at + 14);
    member.crc = Read32(archive, at + 16);
    member.compressed_size = Read32(archive, at + 20);
    member.size = Read32(archive, at + 24);
    const std::uint32_t name_size = Read16(archive, at + 28);
    member.offset = Read32(archive, at + 42);
    member.name = archive.substr(at + 46, name_size);
    // Steps over the 46 fixed bytes and the name, which make up the whole entry when it has no
    // extra field or comment.
    at += 46 + name_size;

    const std::size_t local = member.offset;
    EXPECT_EQ(Read32(archive, local), 0x04034b50u);
    EXPECT_EQ(Read16(archive, local + 8), member.method);
    EXPECT_EQ(Read32(archive, local + 14), member.crc) << member.name;
    EXPECT_EQ(Read32(archive, local + 18), member.compressed_size) << member.name;
    EXPECT_EQ(Read32(archive, local + 22), member.size) << member.name;
    EXPECT_EQ(archive.substr(local + 30, Read16(archive, local + 26)), member.name);
    member.data = archive.substr(local + 30 + name_size, member.compressed_size);
    members.push_back(member);
  }
  return members;
}

std::string Inflate(const std::string& data, std::size_t size) {
  z_stream stream{};
  // Negative window bits select raw deflate, without the zlib header and checksum, as ZIP members
  // hold it.
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  std::string out(size, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // The output buffer has exactly the expected size, so the stream must end within this one call;
  // the two checks after it show that no input and no output space is left over.
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0u);
  EXPECT_EQ(stream.avail_out, 0u);
  inflateEnd(&stream);
  return out;
}

std::vector<std::pair<std::string, std::string>> Unzip(const std::string& archive) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const Listed& member : List(archive)) {
    // Method 8 is deflate; the bytes of a member with another method are taken as they stand. The
    // CRC below covers the inflated content, not the compressed bytes.
    std::string data = member.method == 8 ? Inflate(member.data, member.size) : member.data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    EXPECT_EQ(crc, member.crc) << member.name;
    contents.emplace_back(member.name, std::move(data));
  }
  return contents;
}

}  // namespace moldux::testing
