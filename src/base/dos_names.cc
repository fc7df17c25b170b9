/*
 * Scans text for its first refused byte.
 */
#include "base/dos_names.h"

#include <algorithm>

namespace moldux {

std::size_t FirstUnfitTextByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsControlByte(static_cast<unsigned char>(text[i]))) return i;
  }
  return text.npos;
}

std::size_t FirstUnfitNameByte(std::string_view name) {
  // npos is the largest size_t, so the minimum is the earlier hit, or npos.
  return std::min(FirstUnfitTextByte(name), name.find_first_of(kUnfitNameCharacters));
}

}  // namespace moldux
