#include "render/label_strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Keys(const TLabelStrip& strip) {
  std::vector<std::string> keys;
  for (const TLabelText& text : strip.Texts) {
    keys.push_back(text.Key);
  }
  return keys;
}

TEST(LabelStrip, SaysTheSettingsTheStepAndEachRowInEnglish) {
  TLabelScene scene;
  scene.Frame = 1234;
  const TLabelStrip strip = LayOutLabelStrip(scene, 918);
  EXPECT_EQ(strip.Width, 918);
  EXPECT_EQ(strip.Height, LabelStripHeight);
  EXPECT_EQ(Keys(strip), (std::vector<std::string>{"labels.settings", "labels.step", "labels.upper", "labels.track1",
                                                   "labels.track2", "labels.lower", "labels.track3",
                                                   "labels.track4"}));
  EXPECT_EQ(strip.Texts[0].Text,
            "Molecules 4 \u00b7 Frame Speed 0 % \u00b7 Water Speed 40 % \u00b7 n = 1.5");
  EXPECT_EQ(strip.Texts[1].Text, "step 1234");
  EXPECT_EQ(strip.Texts[1].Align, TLabelAlign::Right);
  EXPECT_EQ(strip.Texts[3].Text, "track 1 (above): light \u2192 against the water");
  EXPECT_EQ(strip.Texts[7].Text, "track 4 (below): light \u2190 against the water");
  // The values travel with the text, for a drawer in another language.
  ASSERT_EQ(strip.Texts[0].Values.size(), 4u);
  EXPECT_EQ(strip.Texts[0].Values[3].Name, "n");
  EXPECT_EQ(strip.Texts[0].Values[3].Text, "1.5");
}

TEST(LabelStrip, NamesTheRefractiveIndexAndRelativisticMolecules) {
  TLabelScene scene{7, 20, 90, {1333, TMoleculeKind::Relativistic}, 0};
  const TLabelStrip strip = LayOutLabelStrip(scene, 918);
  EXPECT_EQ(strip.Texts[0].Key, "labels.settingsRelativistic");
  EXPECT_EQ(strip.Texts[0].Text, "Molecules 7 \u00b7 Frame Speed 20 % \u00b7 Water Speed 90 % \u00b7 n = 1.333 \u00b7 "
                                 "relativistic molecules");
}

// Every text's box lies inside the strip, and the boxes of one line do not overlap.
TEST(LabelStrip, BoxesInsideTheStripSideBySideAtAnyWidth) {
  for (const int32_t picture : {0, 129, 795, 918, 1400}) {
    const TLabelStrip strip = LayOutLabelStrip(TLabelScene{}, picture);
    EXPECT_EQ(strip.Width, std::max(picture, LabelMinimumWidth)) << picture;
    std::vector<std::pair<int32_t, int32_t>> used[LabelStripHeight];
    for (const TLabelText& text : strip.Texts) {
      const int32_t left = text.Align == TLabelAlign::Left ? text.X : text.X - text.Width;
      EXPECT_GE(left, 0) << text.Key;
      EXPECT_LE(left + text.Width, strip.Width) << text.Key;
      EXPECT_GT(text.Baseline - text.Size, 0) << text.Key;
      EXPECT_LT(text.Baseline, strip.Height) << text.Key;
      for (const auto& [otherLeft, otherRight] : used[text.Baseline]) {
        EXPECT_TRUE(left >= otherRight || left + text.Width <= otherLeft) << text.Key << " at " << picture;
      }
      used[text.Baseline].emplace_back(left, left + text.Width);
    }
    for (const TLabelRule& rule : strip.Rules) {
      EXPECT_LT(rule.Top, strip.Height);
      EXPECT_EQ(rule.Right, strip.Width);
    }
  }
}

TEST(LabelStrip, TemplatesAreTheStripsKeysOnly) {
  EXPECT_EQ(LabelTemplate("labels.step"), "step {step}");
  EXPECT_EQ(LabelTemplate("labels.none"), "");
}

} // namespace
