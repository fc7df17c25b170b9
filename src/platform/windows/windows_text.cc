/*
 * Converts byte strings to UTF-16 and back, and turns system error codes into one-line reasons.
 * Both conversions call Windows twice, first for the length and then to fill a string of exactly
 * that size. An empty result stands for empty input and for a failed conversion alike, and ToWide
 * relies on this to decide when to try its second code page.
 */
#include "platform/windows/windows_text.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace moldux::windows {

namespace {

std::wstring Convert(UINT code_page, DWORD flags, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  // The explicit byte count means that no terminating NUL is needed in the input or counted in the
  // result.
  int length = MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                   nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                      length);
  return text;
}

}  // namespace

std::wstring ToWide(std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  // The flag makes one malformed sequence fail the whole conversion. Without it Windows would put
  // replacement characters in, the result would not be empty, and the ANSI attempt below would
  // never run.
  std::wstring text = Convert(CP_UTF8, MB_ERR_INVALID_CHARS, bytes);
  if (!text.empty()) return text;
  return Convert(CP_ACP, 0, bytes);
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

std::string SystemReason(unsigned long error) {
  char* message = nullptr;
  DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD length = FormatMessageA(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                reinterpret_cast<char*>(&message), 0, nullptr);
  // Language 0 lets the system pick a language when it has no English text for the code.
  if (length == 0) {
    length =
        FormatMessageA(flags, nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
  }
  std::string reason;
  if (length != 0 && message != nullptr) reason.assign(message, length);
  // FormatMessageA allocated this buffer, so it is released here, after the text has been copied.
  if (message != nullptr) LocalFree(message);
  // A message such as "Access is denied." with CR LF after it loses the line end first and then
  // the full stop.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  for (char& byte : reason) {
    if (byte == '\r' || byte == '\n') byte = ' ';
  }
  if (reason.empty()) reason = "system error " + std::to_string(error);
  return reason;
}

}  // namespace moldux::windows
