// The page's boundary as one JSON object per call: the script writes
// {"call": name, ...arguments} as UTF-8 into the module's memory, the module
// reads it, does the call and writes its answer as one JSON object, which
// the script parses. The view's pixels cannot travel as JSON: the answer
// gives their address, and the script makes a view on the memory there.
// For bench/web_boundary_bench.mjs.
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <emscripten/emscripten.h>

#include "boundary_common.h"

#define BOUNDARY_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE

namespace {

// A request's members: a number, a text (UTF-8) or true/false.
using TMember = std::variant<double, std::string, bool>;

// Reads a flat object of numbers, texts and true/false; nothing on any other text.
std::optional<std::map<std::string, TMember, std::less<>>> ReadObject(std::string_view in) {
  size_t at = 0;
  const auto blanks = [&] {
    while (at < in.size() && (in[at] == ' ' || in[at] == '\n' || in[at] == '\t' || in[at] == '\r')) {
      ++at;
    }
  };
  const auto text = [&]() -> std::optional<std::string> {
    if (at >= in.size() || in[at] != '"') {
      return std::nullopt;
    }
    std::string out;
    for (++at; at < in.size() && in[at] != '"'; ++at) {
      if (in[at] != '\\') {
        out += in[at];
        continue;
      }
      if (++at >= in.size()) {
        return std::nullopt;
      }
      const char c = in[at];
      if (c == 'u') {
        if (at + 4 >= in.size()) {
          return std::nullopt;
        }
        const unsigned code = static_cast<unsigned>(std::stoul(std::string(in.substr(at + 1, 4)), nullptr, 16));
        at += 4;
        // (The prototype's texts are ASCII and Latin-1.)
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else {
          out += static_cast<char>(0xc0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3f));
        }
      } else {
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      }
    }
    if (at >= in.size()) {
      return std::nullopt;
    }
    ++at;
    return out;
  };
  std::map<std::string, TMember, std::less<>> members;
  blanks();
  if (at >= in.size() || in[at++] != '{') {
    return std::nullopt;
  }
  for (blanks(); at < in.size() && in[at] != '}'; blanks()) {
    std::optional<std::string> name = text();
    blanks();
    if (!name || at >= in.size() || in[at++] != ':') {
      return std::nullopt;
    }
    blanks();
    if (at < in.size() && in[at] == '"') {
      std::optional<std::string> value = text();
      if (!value) {
        return std::nullopt;
      }
      members.emplace(std::move(*name), std::move(*value));
    } else if (in.substr(at, 4) == "true" || in.substr(at, 5) == "false") {
      const bool value = in[at] == 't';
      at += value ? 4 : 5;
      members.emplace(std::move(*name), value);
    } else {
      char* end = nullptr;
      const std::string rest(in.substr(at, 32));
      const double value = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) {
        return std::nullopt;
      }
      at += static_cast<size_t>(end - rest.c_str());
      members.emplace(std::move(*name), value);
    }
    blanks();
    if (at < in.size() && in[at] == ',') {
      ++at;
    }
  }
  return members;
}

// The answer's JSON, written as the calls go.
std::string Answer;

void Quote(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

void Refresh(double count, bool draw) {
  TWebPage& page = BenchPage();
  const int64_t stepped = page.RunFrames(static_cast<int64_t>(count), draw);
  Answer = "{\"stepped\":" + std::to_string(stepped) + ",\"frame\":" + std::to_string(page.ShownFrame()) +
           ",\"time\":" + Number(static_cast<double>(page.ShownTime())) + ",\"views\":[";
  for (int32_t view = 1; view <= 2; ++view) {
    TRgbaPresenter& presenter = page.Presenter(view);
    Answer += std::string(view == 1 ? "" : ",") + "{\"changed\":" + (presenter.TakeChanged() ? "true" : "false") +
              ",\"width\":" + std::to_string(presenter.Width()) + ",\"height\":" +
              std::to_string(presenter.Height()) + ",\"pixels\":" +
              std::to_string(reinterpret_cast<uintptr_t>(presenter.Pixels().data())) + '}';
  }
  Answer += "]}";
}

void LabelStrip(int32_t width) {
  const TLabelStrip strip = BenchStrip(width);
  std::string& out = Answer;
  out = "{\"width\":" + std::to_string(strip.Width) + ",\"height\":" + std::to_string(strip.Height) + ",\"rules\":[";
  for (size_t i = 0; i < strip.Rules.size(); ++i) {
    const TLabelRule& rule = strip.Rules[i];
    out += std::string(i == 0 ? "" : ",") + "{\"top\":" + std::to_string(rule.Top) + ",\"left\":" +
           std::to_string(rule.Left) + ",\"right\":" + std::to_string(rule.Right) + ",\"colour\":";
    Quote(out, ColourText(rule.Color));
    out += '}';
  }
  out += "],\"texts\":[";
  for (size_t i = 0; i < strip.Texts.size(); ++i) {
    const TLabelText& text = strip.Texts[i];
    out += std::string(i == 0 ? "" : ",") + "{\"key\":";
    Quote(out, text.Key);
    out += ",\"x\":" + std::to_string(text.X) + ",\"baseline\":" + std::to_string(text.Baseline) + ",\"width\":" +
           std::to_string(text.Width) + ",\"size\":" + std::to_string(text.Size) + ",\"bold\":" +
           (text.Bold ? "true" : "false") + ",\"right\":" + (text.Align == TLabelAlign::Right ? "true" : "false") +
           ",\"english\":";
    Quote(out, text.Text);
    out += ",\"values\":{";
    for (size_t j = 0; j < text.Values.size(); ++j) {
      out += j == 0 ? "" : ",";
      Quote(out, text.Values[j].Name);
      out += ':';
      Quote(out, text.Values[j].Text);
    }
    out += "}}";
  }
  out += "]}";
}

std::u16string Utf16(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 || i + 1 >= text.size()) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(((c & 0x1f) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3f));
    }
  }
  return out;
}

std::string RequestBytes;

} // namespace

// Room for the request's `length` bytes; BoundaryCall reads them, does the
// call and returns the answer's length, whose bytes BoundaryAnswer gives.
BOUNDARY_EXPORT char* BoundaryRequest(int32_t length) {
  RequestBytes.resize(static_cast<size_t>(length));
  return RequestBytes.data();
}
BOUNDARY_EXPORT const char* BoundaryAnswer() { return Answer.data(); }

BOUNDARY_EXPORT int32_t BoundaryCall() {
  const auto request = ReadObject(RequestBytes);
  const auto member = [&](std::string_view name) -> const TMember* {
    if (!request) {
      return nullptr;
    }
    const auto found = request->find(name);
    return found != request->end() ? &found->second : nullptr;
  };
  const auto number = [&](std::string_view name) -> std::optional<double> {
    const TMember* found = member(name);
    return found != nullptr && std::holds_alternative<double>(*found) ? std::optional(std::get<double>(*found))
                                                                      : std::nullopt;
  };
  const TMember* call = member("call");
  const std::string name = call != nullptr && std::holds_alternative<std::string>(*call) ? std::get<std::string>(*call) : "";
  Answer = "{}";
  if (name == "start") {
    BenchPage().Start();
  } else if (name == "refresh") {
    const std::optional<double> count = number("count");
    const TMember* draw = member("draw");
    if (!count || draw == nullptr || !std::holds_alternative<bool>(*draw)) {
      Answer = "{\"error\":\"refresh takes count and draw\"}";
    } else {
      Refresh(*count, std::get<bool>(*draw));
    }
  } else if (name == "editText") {
    const std::optional<double> field = number("field");
    const TMember* text = member("text");
    if (!field || text == nullptr || !std::holds_alternative<std::string>(*text)) {
      Answer = "{\"error\":\"editText takes field and text\"}";
    } else {
      const bool restarted = BenchPage().EditText(static_cast<int>(*field), Utf16(std::get<std::string>(*text)));
      Answer = std::string("{\"restarted\":") + (restarted ? "true" : "false") + '}';
    }
  } else if (name == "fieldText") {
    const std::optional<double> field = number("field");
    if (!field) {
      Answer = "{\"error\":\"fieldText takes field\"}";
    } else {
      Answer = "{\"text\":";
      Quote(Answer, Utf8(BenchPage().Field(static_cast<int>(*field))->Text()));
      Answer += '}';
    }
  } else if (name == "labelStrip") {
    const std::optional<double> width = number("width");
    if (!width) {
      Answer = "{\"error\":\"labelStrip takes width\"}";
    } else {
      LabelStrip(static_cast<int32_t>(*width));
    }
  } else {
    Answer = "{\"error\":\"no such call\"}";
  }
  return static_cast<int32_t>(Answer.size());
}
