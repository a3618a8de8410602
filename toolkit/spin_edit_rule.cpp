#include "spin_edit_rule.h"

#include <charconv>

std::optional<int32_t> ParseSpinEditInteger(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  // Accumulate toward the sign so that -2147483648 reads without overflow.
  int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + (c - '0');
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

int32_t ReadSpinEditValue(std::string_view text, int32_t minValue) {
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
