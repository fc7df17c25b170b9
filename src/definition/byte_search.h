// Finds the bytes that end a run of field text, eight bytes at a time. The
// field reader spends nearly all of its time here on a large file, so the
// search looks at whole words and leaves the byte-by-byte work to the rare
// byte that matters.
#ifndef MOLDUX_DEFINITION_BYTE_SEARCH_H_
#define MOLDUX_DEFINITION_BYTE_SEARCH_H_

namespace moldux {

// The first byte in [begin, end) that is a NUL, LF, CR, comma or byte 26: a
// byte that ends or interrupts a plain field. Returns `end` when there is none.
const char* FindPlainFieldStop(const char* begin, const char* end);

// The first byte in [begin, end) that is a NUL, a double quote or byte 26: a
// byte that ends or interrupts a quoted field. Returns `end` when there is
// none.
const char* FindQuotedFieldStop(const char* begin, const char* end);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_BYTE_SEARCH_H_
