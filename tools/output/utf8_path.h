// File names as fizeau-trace holds them: UTF-8 text, turned into the file
// system's own form only where a file is touched. On Linux that form is the
// same bytes; on Windows it is UTF-16, which the narrow C and C++ library
// calls would pass through the ANSI code page and lose letters on the way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The path named by UTF-8 `text` (on Linux, by its bytes as they are).
std::filesystem::path PathFromUtf8(std::string_view text);

// The UTF-8 text of `path`, for messages and for further names.
std::string Utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// The UTF-8 text of UTF-16 `text`; nothing when it holds a lone surrogate,
// which no UTF-8 text can name.
std::optional<std::string> Utf8FromWide(std::wstring_view text);
#endif
