// Texts that pictures write, named by a key of the page's strings: the
// English words carry {names}, and each text keeps the values that fill
// them in, so that a drawer in another language fills its own string of
// the same key with the same values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A {name} of a text and what fills it in, written as the English text has it.
struct TTextValue {
  std::string Name;
  std::string Text;
};

// `text` with each {name} of `values` replaced by its text (others stay).
inline std::string FillTemplate(std::string_view text, const std::vector<TTextValue>& values) {
  std::string out(text);
  for (const TTextValue& value : values) {
    const std::string token = "{" + value.Name + "}";
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.Text.size())) {
      out.replace(at, token.size(), value.Text);
    }
  }
  return out;
}
