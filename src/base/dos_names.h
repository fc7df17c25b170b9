// What a DOS file name from the user may hold: the one rule for the project
// name and for the names of the definition's entries. DOS file names cannot
// hold these characters, or the DOS and Windows command interpreters would
// act on them in a script line (a second command, a redirection, a
// variable).
#ifndef MOLDUX_BASE_DOS_NAMES_H_
#define MOLDUX_BASE_DOS_NAMES_H_

#include <cstddef>
#include <string_view>

namespace moldux {

// The characters besides control bytes that such a name must not hold.
inline constexpr std::string_view kUnfitNameCharacters = " \"*+,./:;<=>?[\\]|&^%";

// Whether `byte` is a control byte: below 32, or 127.
constexpr bool IsControlByte(unsigned char byte) { return byte < 32 || byte == 127; }

// The position of the first control byte in `text`, or npos.
std::size_t FirstUnfitTextByte(std::string_view text);

// The position of the first byte that makes `name` refused as a file name
// (a control byte or one of kUnfitNameCharacters), or npos.
std::size_t FirstUnfitNameByte(std::string_view name);

}  // namespace moldux

#endif  // MOLDUX_BASE_DOS_NAMES_H_
