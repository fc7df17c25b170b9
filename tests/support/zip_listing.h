// Reads back a ZIP archive held in a string, for tests of the archive
// writers: the members as the central directory lists them, each checked
// against its local header, and their contents inflated with zlib.
#ifndef MOLDUX_TESTS_SUPPORT_ZIP_LISTING_H_
#define MOLDUX_TESTS_SUPPORT_ZIP_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace moldux::testing {

std::uint32_t Read16(const std::string& bytes, std::size_t at);
std::uint32_t Read32(const std::string& bytes, std::size_t at);

// One member as the central directory and its local header describe it.
struct Listed {
  std::string name;
  std::uint32_t method, time, date, crc, compressed_size, size, offset;
  std::string data;  // the member's stored bytes
};

// Walks the end record and the central directory, and checks (as gtest
// expectations) that each local header says the same as its directory entry.
std::vector<Listed> List(const std::string& archive);

// Inflates raw deflate data of `size` bytes when inflated.
std::string Inflate(const std::string& data, std::size_t size);

// Every member's name and content, in order, its CRC checked.
std::vector<std::pair<std::string, std::string>> Unzip(const std::string& archive);

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_ZIP_LISTING_H_
