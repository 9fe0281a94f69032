// The real application object on the real Tk main window.
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "tests/support/tk_session.hpp"

namespace {

struct NoPorts : PortScanner {
  std::vector<PortInfo> list_ports() override { return {}; }
};
struct NoReset : ResetSignal {
  void touch(const std::string&, int, std::chrono::milliseconds) override {}
};
struct NoTool : ToolRunner {
  int run(const std::vector<std::string>&, const std::function<void(std::string_view)>&) override {
    return 1;
  }
};
struct StillClock : Clock {
  time_point now() override { return {}; }
  void sleep(std::chrono::milliseconds) override {}
};

TEST(Window, OpensFixedAt800x850WithTitleAndBackground) {
  tk::Interp& root = test_support::tk_interp();
  NoPorts ports;
  NoReset reset;
  NoTool tool;
  StillClock clock;
  test_support::RecordingDialogs dialogs;

  KV510FlasherGUI app(root, Platform{ports, reset, tool, clock}, dialogs);
  root.call({"update"});

  EXPECT_EQ(root.call({"wm", "title", "."}), "Softwareupdate für zarnu DED-Evuri QV7");
  EXPECT_EQ(root.call({"winfo", "width", "."}), "800");
  EXPECT_EQ(root.call({"winfo", "height", "."}), "850");
  EXPECT_EQ(root.call({"wm", "resizable", "."}), "0 0");
  EXPECT_EQ(root.call({".", "cget", "-background"}), "#f5f5f5");
  EXPECT_EQ(app.version_name, "Unbekannt") << "built without a firmware name";
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
