#include "toolkit/spin_edit_model.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(SpinEditModel, ReadsTheTextAndWritesTheClampedSet) {
  const TSpinEditModel model(2, 99);
  EXPECT_EQ(model.Read(u"42"), 42);
  EXPECT_EQ(model.Read(u"150"), 150); // a read never clamps
  EXPECT_EQ(model.Read(u"abc"), 2);   // no integer: the minimum
  EXPECT_EQ(model.TextOfSet(150), "99");
  EXPECT_EQ(model.TextOfSet(-3), "2");
  EXPECT_EQ(TSpinEditModel(5, 5).TextOfSet(150), "150"); // equal bounds do not clamp
}

TEST(SpinEditModel, AnArrowTakesExactlyOneIncrement) {
  const struct {
    int32_t Increment;
    int32_t From;
    int Steps;
    std::optional<int32_t> Set;
  } cases[] = {
      {1, 40, 1, 41},   {1, 40, -1, 39},  {1, 40, 10, 41}, {1, 40, -10, 39}, // PageUp, Ctrl+arrow: still one
      {1, 40, 0, std::nullopt},                                               // nothing to do
      {5, 40, 3, 45},   {5, 40, -3, 35},                                      // the increment, once
      {1, INT32_MAX, 1, INT32_MAX}, {1, INT32_MIN, -1, INT32_MIN},            // held within 32 bits
      {1, 150, 1, 151}, // the set that follows clamps, not the step
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Increment << ' ' << c.From << ' ' << c.Steps);
    EXPECT_EQ(TSpinEditModel(0, 99, c.Increment).StepFrom(c.From, c.Steps), c.Set);
  }
}

TEST(SpinEditModel, LeavingSetsOnlyAnIntegerOutsideTheRange) {
  const TSpinEditModel model(2, 99);
  EXPECT_EQ(model.OnLeave(150), 150); // set again, which clamps it to 99
  EXPECT_EQ(model.OnLeave(1), 1);
  EXPECT_EQ(model.OnLeave(99), std::nullopt);
  EXPECT_EQ(model.OnLeave(2), std::nullopt); // also what a text that is no integer reads as
  EXPECT_EQ(TSpinEditModel(5, 5).OnLeave(150), std::nullopt);
}

} // namespace
