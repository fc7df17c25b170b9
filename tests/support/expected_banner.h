// The banner that generated files carry when FakeClock's default moment is
// read, in either comment style.
#ifndef MOLDUX_TESTS_SUPPORT_EXPECTED_BANNER_H_
#define MOLDUX_TESTS_SUPPORT_EXPECTED_BANNER_H_

#include <string>

namespace moldux::testing {

// `prefix` is ";" or "::".
inline std::string ExpectedBanner(const std::string& prefix) {
  const std::string rule = prefix + std::string(42, '=') + "\r\n";
  return rule + prefix + "  This file was created with MOLDUX v1.0\r\n" + prefix +
         "     The Quorvel for Blood\r\n" + prefix + "     by KLOSTAVIN\r\n" + prefix + "\r\n" +
         prefix + "            12-21-2011 14:05:09\r\n" + rule;
}

}  // namespace moldux::testing

#endif  // MOLDUX_TESTS_SUPPORT_EXPECTED_BANNER_H_
