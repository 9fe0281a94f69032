// The real application object on the real Tk main window.
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "tests/support/idle_platform.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/tk_session.hpp"

namespace zarnu {

namespace {

TEST(Window, OpensFixedAt800x850WithTitleAndBackground) {
  tk::Interp& root = test_support::tk_interp();
  test_support::IdlePlatform platform;
  test_support::RecordingDialogs dialogs;

  // Declared before the application, like the platform and the dialogs, so that all of them are
  // destroyed after it.
  test_support::StartupParts parts;
  KV510FlasherGUI app(root, platform.platform(), dialogs, parts.carried, parts.pictures);
  // Lets Tk work off its pending events and lay out the window; until then winfo does not report
  // the final size.
  root.call({"update"});

  EXPECT_EQ(root.call({"wm", "title", "."}), "Softwareupdate für zarnu DED-Evuri QV7");
  EXPECT_EQ(root.call({"winfo", "width", "."}), "800");
  EXPECT_EQ(root.call({"winfo", "height", "."}), "850");
  // Neither the width nor the height can be changed by the user.
  EXPECT_EQ(root.call({"wm", "resizable", "."}), "0 0");
  EXPECT_EQ(root.call({".", "cget", "-background"}), "#f5f5f5");
  EXPECT_EQ(app.version_name, "Unbekannt") << "built without a firmware name";
  // Opening the window alone must not bring up a box.
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace

}  // namespace zarnu
