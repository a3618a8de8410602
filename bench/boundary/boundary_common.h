// What the three prototypes of the page's boundary share: one page, and the
// label strip of its scene (the structured result their text calls carry).
#pragma once

#include <cstdio>
#include <string>

#include "render/label_strip.h"
#include "web/web_page.h"

inline TWebPage& BenchPage() {
  static TWebPage page;
  return page;
}

inline TLabelStrip BenchStrip(int32_t width) {
  TWebPage& page = BenchPage();
  const TLabelScene scene{page.Field(0)->Value(), page.Field(1)->Value(), page.Field(2)->Value(), page.ModelOptions(),
                          std::max<int64_t>(page.ShownFrame(), 0)};
  return LayOutLabelStrip(scene, width);
}

// A colour as #rrggbb.
inline std::string ColourText(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(color & 0xffffffu));
  return text;
}
