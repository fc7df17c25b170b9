// The letter case in which the texts that the game shows (the episode title,
// map titles, quote authors and messages) reach the generated files. Tags,
// names and every comparison ignore it: they always work on the lower-case
// reading.
#ifndef MOLDUX_DEFINITION_TEXT_CASE_H_
#define MOLDUX_DEFINITION_TEXT_CASE_H_

namespace moldux {

enum class TextCase {
  kLowered,    // in lower case, like everything the definition reader reads
  kAsWritten,  // with the letter case of the definition and quote files
};

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_TEXT_CASE_H_
