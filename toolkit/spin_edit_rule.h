// The text rule of the spin edit, kept free of any widget so that it can be
// tested and fuzzed on its own: what a text reads as, and what a set writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The integer written in the text: a whole number (base/whole_number.h: an
// optional "+" or "-" followed by one or more ASCII digits and nothing else)
// within the 32-bit range. Anything else (empty, a lone sign, a decimal
// point, letters, blanks, other scripts' digits, a number too large for 32
// bits) is no integer.
std::optional<int32_t> ParseSpinEditInteger(std::string_view text);

// The same rule on UTF-16 code units, as a widget holds its text; reads
// without converting or allocating.
std::optional<int32_t> ParseSpinEditInteger(std::u16string_view text);

// The value a read gives: the integer in the text, or minValue when the text
// is no integer. Never clamps.
int32_t ReadSpinEditValue(std::string_view text, int32_t minValue);

// The same read on UTF-16 code units.
int32_t ReadSpinEditValue(std::u16string_view text, int32_t minValue);

// The value a set stores is ClampToRange's (base/whole_number.h).

// The text a set writes: plain decimal, "-" for negatives, no "+".
std::string FormatSpinEditValue(int32_t value);
