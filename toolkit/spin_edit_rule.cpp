/*
 * Wraps the shared whole-number parser and std::to_chars for 32-bit values; the narrow and UTF-16
 * overloads differ only in the text type they pass on.
 */
#include "spin_edit_rule.h"

#include <charconv>

#include "base/whole_number.h"

namespace {

// The rule of base/whole_number.h over the 32 bits a spin edit holds.
std::optional<int32_t> To32Bits(std::optional<int64_t> value) {
  // Narrowing relies on both callers having parsed with the 32-bit limits as bounds.
  return value ? std::optional<int32_t>(static_cast<int32_t>(*value)) : std::nullopt;
}

} // namespace

std::optional<int32_t> ParseSpinEditInteger(std::string_view text) {
  return To32Bits(ParseWholeNumber(text, INT32_MIN, INT32_MAX));
}

std::optional<int32_t> ParseSpinEditInteger(std::u16string_view text) {
  return To32Bits(ParseWholeNumber(text, INT32_MIN, INT32_MAX));
}

int32_t ReadSpinEditValue(std::string_view text, int32_t minValue) {
  return ParseSpinEditInteger(text).value_or(minValue);
}

int32_t ReadSpinEditValue(std::u16string_view text, int32_t minValue) {
  return ParseSpinEditInteger(text).value_or(minValue);
}

std::string FormatSpinEditValue(int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
