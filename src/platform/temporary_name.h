// The names of the temporary files that new versions of files are written to
// before they take their final names. Shared by the POSIX and Windows sides.
#ifndef MOLDUX_PLATFORM_TEMPORARY_NAME_H_
#define MOLDUX_PLATFORM_TEMPORARY_NAME_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace moldux {

// A temporary name for a new version of `final_name` (a name without its
// folder): a dot, the final name, a dot and eight letters and digits made
// from `seed`. It is always longer than 12 bytes, so it can never be one of
// the generated names (at most 7 bytes of project name, a mark and a
// three-letter extension) under any letter case; the dot keeps it out of
// plain listings on POSIX systems. Different seeds rarely give the same
// name; the file is created exclusively, so a clash just asks for another.
std::string TemporaryName(std::string_view final_name, std::uint64_t seed);

// A seed for TemporaryName that differs between processes and between calls:
// `process_id`, the time and a counter, mixed.
std::uint64_t TemporarySeed(std::uint64_t process_id);

}  // namespace moldux

#endif  // MOLDUX_PLATFORM_TEMPORARY_NAME_H_
