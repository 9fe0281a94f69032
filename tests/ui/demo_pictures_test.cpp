// The demo's step pictures, as the build draws them beside the demo program.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/tk_session.hpp"
#include "ui/step_images.hpp"

namespace zarnu {

TEST(DemoStepPictures, AllFourLoadAsStepPictures) {
  tk::Interp& tk = test_support::tk_interp();
  const auto images = load_step_images(tk, DEMO_PICTURES_DIR);
  for (int step = 1; step <= 4; ++step) {
    ASSERT_TRUE(images.at(step)) << step;
    EXPECT_EQ(tk.call({"image", "width", *images.at(step)}), "100");
  }
  // Drawn at another size, so the demo shows resampled pictures.
  const std::string original =
      tk.call({"image", "create", "photo", "-file",
               (std::filesystem::path(DEMO_PICTURES_DIR) / "2.png").string()});
  EXPECT_NE(tk.call({"image", "width", original}), "100");
  EXPECT_NE(tk.call({"image", "height", original}), "100");
  tk.call({"image", "delete", original});
}

}  // namespace zarnu
