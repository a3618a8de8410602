// Whole numbers written as text, and the clamp of a value to a control's
// range: one rule for the window's spin edits, the page's fields and its
// address, the refractive index's digits and the command line's integer
// options. It knows no model and no picture, so the model and the toolkit's
// core, which may not reach each other, both stand on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of a text that is one or more ASCII digits and nothing else (no
// sign, no blank, no other script's digits): nothing for any other text.
// A value above `limit` reads as limit + 1, however many digits follow.
// `limit` is below 2^64 - 1.
template <class TChar>
constexpr std::optional<uint64_t> ReadDigits(std::basic_string_view<TChar> text, uint64_t limit) {
  if (text.empty()) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const TChar c : text) {
    if (c < TChar('0') || c > TChar('9')) {
      return std::nullopt;
    }
    const auto digit = static_cast<uint64_t>(c - TChar('0'));
    // Past the limit the value stays there: the rest need only be digits.
    const bool beyond = digit > limit || value > (limit - digit) / 10;
    value = beyond ? limit + 1 : value * 10 + digit;
  }
  return value;
}

// How a whole number's text reads against a range.
enum class TWholeNumberReading {
  InRange,  // a whole number inside the range
  Below,    // a whole number below it (of any length)
  Above,    // a whole number above it (of any length)
  NoNumber, // no whole number: empty, a lone sign, a decimal point, letters, blanks
};

struct TWholeNumber {
  TWholeNumberReading Reading;
  int64_t Value; // the number when InRange; the nearer bound when Below or Above; the minimum for NoNumber
};

// A whole number: an optional "+" or "-", then ReadDigits's digits, read
// against [min, max] (min <= max).
template <class TChar>
constexpr TWholeNumber ReadWholeNumber(std::basic_string_view<TChar> text, int64_t min, int64_t max) {
  const bool negative = !text.empty() && text.front() == TChar('-');
  if (!text.empty() && (text.front() == TChar('+') || negative)) {
    text.remove_prefix(1);
  }
  // 2^63: the magnitude of the lowest 64-bit value.
  constexpr uint64_t Lowest = uint64_t{1} << 63;
  const std::optional<uint64_t> magnitude = ReadDigits(text, Lowest);
  if (!magnitude) {
    return {TWholeNumberReading::NoNumber, min};
  }
  if (negative ? *magnitude > Lowest : *magnitude >= Lowest) {
    return negative ? TWholeNumber{TWholeNumberReading::Below, min} : TWholeNumber{TWholeNumberReading::Above, max};
  }
  // Conversions to a signed type wrap, so 0 - 2^63 comes to the lowest value.
  const auto value = static_cast<int64_t>(negative ? 0 - *magnitude : *magnitude);
  if (value < min) {
    return {TWholeNumberReading::Below, min};
  }
  if (value > max) {
    return {TWholeNumberReading::Above, max};
  }
  return {TWholeNumberReading::InRange, value};
}

// The whole number of the text when it lies in [min, max], else nothing.
constexpr std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t min, int64_t max) {
  const TWholeNumber number = ReadWholeNumber(text, min, max);
  return number.Reading == TWholeNumberReading::InRange ? std::optional<int64_t>(number.Value) : std::nullopt;
}

// The same on UTF-16 code units, as a widget or the page holds its text.
constexpr std::optional<int64_t> ParseWholeNumber(std::u16string_view text, int64_t min, int64_t max) {
  const TWholeNumber number = ReadWholeNumber(text, min, max);
  return number.Reading == TWholeNumberReading::InRange ? std::optional<int64_t>(number.Value) : std::nullopt;
}

// The value a control's set stores: clamped to [min, max], unless the two
// are equal (a control whose bounds are equal has none).
constexpr int32_t ClampToRange(int32_t value, int32_t min, int32_t max) {
  if (min == max) {
    return value;
  }
  return value < min ? min : value > max ? max : value;
}
