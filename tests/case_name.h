// Names of parameterised test cases that read the same in every build: no
// pointer values or raw bytes, only what the case is about.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// "<index>_<text>": the index keeps cases apart, the text tells which case it
// is: letters and digits kept, a sign before a number (or standing alone)
// spelt "minus" or "plus", every other run of characters one '_'.
inline std::string CaseName(size_t index, std::string_view text) {
  const auto isWord = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::string name = std::to_string(index);
  bool gap = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool signStarts = (c == '-' || c == '+') &&
                            (i == 0 || (!isWord(text[i - 1]) && text[i - 1] != '-' && text[i - 1] != '+'));
    const bool signEnds = i + 1 == text.size() || (text[i + 1] >= '0' && text[i + 1] <= '9');
    if (signStarts && signEnds) {
      name += c == '-' ? "_minus" : "_plus";
      gap = false;
      continue;
    }
    if (isWord(c)) {
      if (gap) {
        name += '_';
      }
      name += c;
    }
    gap = !isWord(c);
  }
  return name;
}
