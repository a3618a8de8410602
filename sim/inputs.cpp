#include "inputs.h"

namespace {

template <class TChar>
std::optional<int32_t> ReadDecimal(std::basic_string_view<TChar> text, bool comma) {
  constexpr uint64_t Units = 1000000; // the most a refractive index's text may name
  const auto isMark = [comma](TChar c) { return c == TChar('.') || (comma && c == TChar(',')); };
  size_t mark = 0;
  while (mark < text.size() && !isMark(text[mark])) {
    ++mark;
  }
  const std::optional<uint64_t> whole = ReadDigits(text.substr(0, mark), Units);
  if (!whole || *whole > Units) {
    return std::nullopt;
  }
  uint64_t thousandths = *whole * 1000;
  if (mark < text.size()) {
    const std::basic_string_view<TChar> decimals = text.substr(mark + 1);
    const std::optional<uint64_t> digits = decimals.size() <= 3 ? ReadDigits(decimals, 999) : std::nullopt;
    if (!digits) {
      return std::nullopt;
    }
    // One to three decimals: tenths, hundredths or thousandths.
    thousandths += *digits * (decimals.size() == 1 ? 100 : decimals.size() == 2 ? 10 : 1);
  }
  return static_cast<int32_t>(thousandths);
}

} // namespace

std::optional<int32_t> ReadThousandths(std::string_view text, bool comma) { return ReadDecimal(text, comma); }

std::optional<int32_t> ReadThousandths(std::u16string_view text, bool comma) { return ReadDecimal(text, comma); }

std::optional<int32_t> ParseThousandths(std::string_view text, bool comma) {
  const std::optional<int32_t> thousandths = ReadThousandths(text, comma);
  if (!thousandths || *thousandths < RefractiveIndexInput.MinValue || *thousandths > RefractiveIndexInput.MaxValue) {
    return std::nullopt;
  }
  return thousandths;
}

std::string ThousandthsText(int32_t thousandths) {
  std::string text = std::to_string(thousandths / 1000);
  int32_t rest = thousandths % 1000;
  if (rest != 0) {
    text += '.';
    for (int32_t scale = 100; rest != 0; scale /= 10) {
      text += static_cast<char>('0' + rest / scale);
      rest %= scale;
    }
  }
  return text;
}
