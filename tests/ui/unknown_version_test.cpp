// Linked with no firmware name at all.
#include <gtest/gtest.h>

#include "app_window.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

namespace {

using UnknownVersion = test_support::AppWindow;

TEST_F(UnknownVersion, ShowsUnbekanntInHeaderButtonAndLog) {
  EXPECT_EQ(cget(window_paths::kVersion, "-text"), "Version: Unbekannt");
  EXPECT_EQ(cget(app->start_btn(), "-text"), "🚀 Update starten\n(Unbekannt)");
  EXPECT_EQ(log_content(), "Firmware: Unbekannt\nBereit für Softwareupdate...\n");
}

}  // namespace

}  // namespace zarnu
