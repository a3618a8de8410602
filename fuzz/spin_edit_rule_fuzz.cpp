// libFuzzer target for the spin edit's text rule. Every input is read whole as
// a text, as bytes and as UTF-16 code units, and checked against a reference
// written here from the rule's definition (a digit string compared with the
// 32-bit bounds as a string, converted by std::from_chars). Its first twelve
// bytes also give a range and a value for the clamp and the decimal form.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/whole_number.h"
#include "toolkit/spin_edit_rule.h"

namespace {

#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

// The integer of the text by definition: the whole text is an optional sign
// and one or more ASCII digits, and the magnitude is at most 2147483647
// (2147483648 with "-"). Any other text is no integer.
template <typename TChar>
std::optional<int64_t> ReferenceInteger(std::basic_string_view<TChar> text) {
  using TUnit = std::make_unsigned_t<TChar>;
  size_t index = 0;
  bool negative = false;
  if (!text.empty() && (static_cast<TUnit>(text[0]) == u'+' || static_cast<TUnit>(text[0]) == u'-')) {
    negative = static_cast<TUnit>(text[0]) == u'-';
    index = 1;
  }
  if (index == text.size()) {
    return std::nullopt;
  }
  std::string digits;
  for (; index < text.size(); ++index) {
    const TUnit unit = static_cast<TUnit>(text[index]);
    if (unit < u'0' || unit > u'9') {
      return std::nullopt;
    }
    digits.push_back(static_cast<char>(unit));
  }
  const size_t firstSignificant = digits.find_first_not_of('0');
  digits = firstSignificant == std::string::npos ? "0" : digits.substr(firstSignificant);
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits.compare(limit) > 0)) {
    return std::nullopt;
  }
  int64_t magnitude = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  FUZZ_CHECK(result.ec == std::errc() && result.ptr == digits.data() + digits.size());
  return negative ? -magnitude : magnitude;
}

bool SameInteger(std::optional<int32_t> parsed, std::optional<int64_t> reference) {
  return parsed.has_value() == reference.has_value() && (!parsed || int64_t{*parsed} == *reference);
}

int32_t Int32At(const uint8_t* bytes) {
  uint32_t bits = 0;
  std::memcpy(&bits, bytes, sizeof bits);
  return static_cast<int32_t>(bits);
}

void CheckClamp(int32_t value, int32_t minValue, int32_t maxValue) {
  const int32_t clamped = ClampToRange(value, minValue, maxValue);
  if (minValue == maxValue) {
    FUZZ_CHECK(clamped == value); // equal bounds do not clamp
    return;
  }
  FUZZ_CHECK(minValue <= clamped && clamped <= maxValue);
  FUZZ_CHECK(clamped == (value < minValue ? minValue : value > maxValue ? maxValue : value));
}

void CheckFormat(int32_t value) {
  const std::string text = FormatSpinEditValue(value);
  FUZZ_CHECK(text == std::to_string(value)); // plain decimal, "-" only for negatives
  FUZZ_CHECK(ParseSpinEditInteger(text) == value);
  const std::u16string wide(text.begin(), text.end());
  FUZZ_CHECK(ParseSpinEditInteger(std::u16string_view(wide)) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text as bytes.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> parsed = ParseSpinEditInteger(text);
  FUZZ_CHECK(SameInteger(parsed, ReferenceInteger(text)));

  // A range and a value from the first twelve bytes (zeros where the input is shorter).
  uint8_t header[12] = {};
  std::memcpy(header, data, size < sizeof header ? size : sizeof header);
  int32_t minValue = Int32At(header);
  int32_t maxValue = Int32At(header + 4);
  if (minValue > maxValue) {
    std::swap(minValue, maxValue);
  }
  const int32_t value = Int32At(header + 8);

  const int32_t read = ReadSpinEditValue(text, minValue);
  FUZZ_CHECK(read == parsed.value_or(minValue));

  // The same bytes, each widened to one UTF-16 code unit, read the same.
  std::u16string widened(size, u'\0');
  for (size_t i = 0; i < size; ++i) {
    widened[i] = static_cast<char16_t>(data[i]);
  }
  FUZZ_CHECK(ParseSpinEditInteger(std::u16string_view(widened)) == parsed);
  FUZZ_CHECK(ReadSpinEditValue(std::u16string_view(widened), minValue) == read);

  // The bytes taken in pairs as UTF-16 code units (surrogates, other scripts' digits, NULs).
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  const std::u16string_view unitView(units);
  const std::optional<int32_t> parsedUnits = ParseSpinEditInteger(unitView);
  FUZZ_CHECK(SameInteger(parsedUnits, ReferenceInteger(unitView)));
  FUZZ_CHECK(ReadSpinEditValue(unitView, maxValue) == parsedUnits.value_or(maxValue));

  CheckClamp(value, minValue, maxValue);
  CheckClamp(read, minValue, maxValue);
  CheckClamp(value, minValue, minValue);
  CheckFormat(value);
  CheckFormat(read);
  return 0;
}
