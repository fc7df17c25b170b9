// Reads a number from the start of a text the way the definition and quote
// files mean it: decimal with an optional point and E or D exponent (blanks,
// tabs and line ends inside are passed over), or a whole number in &H (hex)
// or &O / & (octal) form, optionally followed by a % or & type mark.
#ifndef MOLDUX_DEFINITION_NUMBER_RULE_H_
#define MOLDUX_DEFINITION_NUMBER_RULE_H_

#include <stdexcept>
#include <string_view>

namespace moldux {

// The text holds a number that cannot be read: beyond the range of a double,
// or a type mark that does not suit it.
class NumberError : public std::runtime_error {
 public:
  explicit NumberError(const char* reason) : std::runtime_error(reason) {}
};

// The value of the number at the start of `text`; 0 when no digit comes
// before the first character that cannot continue a number. Throws
// NumberError as above.
double ReadNumber(std::string_view text);

}  // namespace moldux

#endif  // MOLDUX_DEFINITION_NUMBER_RULE_H_
