// Where the window goes on a low screen and where the view goes to show a part of the content.
#include <gtest/gtest.h>

#include <optional>

#include "ui/scroll_into_view.hpp"
#include "ui/window_fit.hpp"

namespace zarnu {

namespace {

TEST(WindowFit, OnlyAWindowThatDoesNotFitIsPlacedAndMadeLower) {
  const struct {
    const char* name;
    ScreenRect work_area;
    FrameSize frame;
    std::optional<WindowGeometry> expected;
  } cases[] = {
      {"fits exactly", {0, 0, 1366, 880}, {10, 30}, std::nullopt},
      {"too low only with its frame", {0, 0, 1366, 870}, {2, 30}, WindowGeometry{800, 840, 282, 0}},
      {"no frame", {0, 0, 1366, 768}, {}, WindowGeometry{800, 768, 283, 0}},
      {"frame and panels", {0, 30, 1366, 700}, {2, 21}, WindowGeometry{800, 679, 282, 30}},
      {"second monitor", {1920, 0, 1366, 768}, {}, WindowGeometry{800, 768, 2203, 0}},
      {"narrower than the window", {0, 0, 640, 480}, {8, 30}, WindowGeometry{800, 450, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fitted_window(c.work_area, c.frame), c.expected);
  }
  EXPECT_EQ(geometry_text({800, 679, 282, 30}), "800x679+282+30");
}

TEST(ScrollIntoView, TheViewMovesAsLittleAsItMustToShowThePart) {
  const struct {
    const char* name;
    double top, bottom, view_top, expected;
  } cases[] = {
      {"already shown", 100, 300, 50, 50},
      {"below the view", 900, 1200, 0, 700},
      {"above the view", 100, 300, 500, 100},
      {"taller than the view", 100, 700, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view_top_showing(c.top, c.bottom, c.view_top, 500), c.expected);
  }
}

}  // namespace

}  // namespace zarnu
