#include "spin_edit_rule.h"

#include <charconv>

namespace {

// One parser for both code-unit widths: only ASCII signs and digits count, so
// a wider unit that is not one of them simply makes the text no integer.
template <typename TChar>
std::optional<int32_t> ParseInteger(std::basic_string_view<TChar> text) {
  const bool negative = !text.empty() && text.front() == TChar('-');
  if (!text.empty() && (text.front() == TChar('+') || text.front() == TChar('-'))) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  // Accumulate toward the sign so that -2147483648 reads without overflow.
  int64_t magnitude = 0;
  for (const TChar c : text) {
    if (c < TChar('0') || c > TChar('9')) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + static_cast<int64_t>(c - TChar('0'));
    if (magnitude > int64_t{INT32_MAX} + 1) {
      return std::nullopt;
    }
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> ParseSpinEditInteger(std::string_view text) {
  return ParseInteger(text);
}

std::optional<int32_t> ParseSpinEditInteger(std::u16string_view text) {
  return ParseInteger(text);
}

int32_t ReadSpinEditValue(std::string_view text, int32_t minValue) {
  return ParseSpinEditInteger(text).value_or(minValue);
}

int32_t ReadSpinEditValue(std::u16string_view text, int32_t minValue) {
  return ParseSpinEditInteger(text).value_or(minValue);
}

int32_t ClampSpinEditValue(int32_t value, int32_t minValue, int32_t maxValue) {
  if (minValue == maxValue) {
    return value;
  }
  if (value < minValue) {
    return minValue;
  }
  if (value > maxValue) {
    return maxValue;
  }
  return value;
}

std::string FormatSpinEditValue(int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
