/*
 * Converts names between UTF-8 strings and std::filesystem::path: through char8_t on Windows,
 * which the library reads as UTF-8 whatever the code page, and byte for byte elsewhere.
 */
#include "utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::filesystem::path PathFromUtf8(std::string_view text) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
#else
  return std::filesystem::path(text);
#endif
}

std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
#else
  return path.string();
#endif
}

#ifdef _WIN32
std::optional<std::string> Utf8FromWide(std::wstring_view text) {
  // Handled apart because WideCharToMultiByte fails on a length of 0, which would look like
  // invalid text.
  if (text.empty()) {
    return std::string();
  }
  const int wideLength = static_cast<int>(text.size());
  // Without a buffer the call only measures; WC_ERR_INVALID_CHARS turns a lone surrogate into a
  // failure instead of a replacement character.
  const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return std::nullopt;
  }
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideLength, result.data(), length, nullptr, nullptr);
  return result;
}
#endif
