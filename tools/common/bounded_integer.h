// Strict reading of a whole number from a command line, shared by
// fizeau-trace and the long-running checks (header only: no library to link).
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

// A whole decimal integer in [min, max]: optional sign, digits, nothing else.
inline std::optional<int64_t> ParseBoundedInteger(std::string_view text, int64_t min, int64_t max) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') {
      return std::nullopt;
    }
  }
  int64_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || status != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}
