/*
 * Checks that wheel_scroll_units turns a wheel delta into units of opposite sign, 120 to each: 239
 * gives -1, 119 gives 0.
 */
#include "ui/mousewheel.hpp"

#include <gtest/gtest.h>

namespace zarnu {

namespace {

TEST(WheelScrollUnits, OneUnitPerNotchAgainstTheWheelTruncatedTowardZero) {
  const struct {
    double delta;
    int units;
  } table[] = {
      {120, -1}, {-120, 1}, {240, -2}, {-360, 3}, {119, 0}, {-119, 0}, {0, 0}, {239, -1}, {-239, 1},
  };
  for (const auto& row : table) EXPECT_EQ(wheel_scroll_units(row.delta), row.units) << row.delta;
}

}  // namespace

}  // namespace zarnu
