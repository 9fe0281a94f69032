// The window on a 1366x768 screen, as laptops have it: shorter than the window's 850 pixels.
// Each test runs in a process and on a display of its own (tests/support/on_screen.sh).
#include <gtest/gtest.h>
#include <signal.h>
// After gtest: Xlib, which tk.h brings, defines None as a macro.
#include <tk.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "support/child_process.hpp"
#include "support/idle_platform.hpp"
#include "support/press_start.hpp"
#include "support/startup_parts.hpp"
#include "support/tk_session.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

constexpr int kScreenHeight = 768;

class SmallScreen : public ::testing::Test {
 protected:
  void TearDown() override {
    if (window_manager_ > 0) {
      ::kill(window_manager_, SIGTERM);
      test_support::wait_exit_code(window_manager_);
    }
  }

  Display* display() { return Tk_Display(Tk_MainWindow(tk.raw())); }
  Window root_window() { return DefaultRootWindow(display()); }

  // As a window manager announces the room its panels leave.
  void set_root_cardinals(const char* name, const std::vector<long>& values) {
    XChangeProperty(display(), root_window(), XInternAtom(display(), name, False),
                    XInternAtom(display(), "CARDINAL", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(display(), False);
  }

  // A real window manager, which frames the window with a title bar and borders.
  void start_window_manager() {
    window_manager_ = test_support::spawn_child({OPENBOX, "--sm-disable"});
    const Atom check = XInternAtom(display(), "_NET_SUPPORTING_WM_CHECK", False);
    ASSERT_TRUE(test_support::pump_until([&] { return has_property(root_window(), check); }))
        << "openbox did not start";
  }

  bool has_property(Window window, Atom property) {
    int count = 0;
    Atom* properties = XListProperties(display(), window, &count);
    const bool found = std::find(properties, properties + count, property) != properties + count;
    if (properties != nullptr) XFree(properties);
    return found;
  }

  void open_window() {
    parts = std::make_unique<test_support::StartupParts>();
    app = std::make_unique<KV510FlasherGUI>(tk, platform.platform(), dialogs, parts->carried,
                                            parts->pictures);
    ASSERT_TRUE(test_support::pump_until([&] {
      return tk.call({"winfo", "viewable", "."}) == "1";
    }));
  }

  // Top and bottom edge on the screen of the frame around the window (of the window itself where
  // nothing frames it), as the X server has them.
  struct Edges {
    int top, bottom;
  };
  Edges frame_edges() {
    const Window frame = std::stoul(tk.call({"wm", "frame", "."}), nullptr, 16);
    Window root = None, child = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display(), frame, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(display(), frame, root, 0, 0, &x, &y, &child);
    return {y - static_cast<int>(border), y + static_cast<int>(height + border)};
  }

  // Waits until the frame's edges are top and bottom, for the window manager to have placed it.
  bool frame_stands_between(int top, int bottom) {
    return test_support::pump_until(
        [&] {
          const Edges edges = frame_edges();
          return edges.top == top && edges.bottom == bottom;
        },
        10s);
  }

  int window_height() { return std::stoi(tk.call({"winfo", "height", "."})); }

  tk::Interp& tk = test_support::tk_interp();
  test_support::IdlePlatform platform;
  test_support::RecordingDialogs dialogs;
  std::unique_ptr<test_support::StartupParts> parts;
  std::unique_ptr<KV510FlasherGUI> app;

 private:
  pid_t window_manager_ = -1;
};

TEST_F(SmallScreen, WithoutAWindowManagerTheWindowIsAsTallAsTheScreen) {
  open_window();
  EXPECT_TRUE(frame_stands_between(0, kScreenHeight))
      << frame_edges().top << ".." << frame_edges().bottom;
  tk.call({"update"});
  EXPECT_EQ(window_height(), kScreenHeight);
  EXPECT_EQ(tk.call({"winfo", "width", "."}), "800");
  EXPECT_EQ(tk.call({"winfo", "height", app->canvas()}), std::to_string(kScreenHeight));
}

TEST_F(SmallScreen, TheWindowKeepsToTheWorkAreaOfTheCurrentDesktop) {
  // Two desktops; on the current one panels take 30 pixels above and 38 below.
  set_root_cardinals("_NET_WORKAREA", {0, 0, 1366, 768, 0, 30, 1366, 700});
  set_root_cardinals("_NET_CURRENT_DESKTOP", {1});
  open_window();
  EXPECT_TRUE(frame_stands_between(30, 730)) << frame_edges().top << ".." << frame_edges().bottom;
  EXPECT_EQ(window_height(), 700);
}

TEST_F(SmallScreen, TheWindowManagersFrameFitsOnTheScreenWithTheWindow) {
  start_window_manager();
  open_window();
  EXPECT_TRUE(frame_stands_between(0, kScreenHeight))
      << frame_edges().top << ".." << frame_edges().bottom;
  EXPECT_LT(window_height(), kScreenHeight) << "no room left for the title bar";
}

TEST_F(SmallScreen, StartingAnUpdateBringsTheStatusPanelIntoView) {
  open_window();
  const std::string panel = tk.call({"winfo", "parent", app->status_label()});
  ASSERT_EQ(app->images.size(), 4u);
  for (const auto& [step, image] : app->images) ASSERT_TRUE(image) << "no picture " << step;
  // The real program's files are not needed: any files that exist let the update start.
  const std::string some_file = std::filesystem::canonical("/proc/self/exe").string();
  app->firmware_file = some_file;
  app->bossac_path = some_file;
  // Measured on the layout as it will be drawn: the button's text changes at the start and again
  // at the end, and each change moves the panel.
  const auto panel_shown = [&] {
    tk.call({"update", "idletasks"});
    const int view_top = static_cast<int>(std::stod(tk.call({app->canvas(), "canvasy", "0"})));
    const int view_bottom = view_top + std::stoi(tk.call({"winfo", "height", app->canvas()}));
    const int top = std::stoi(tk.call({"winfo", "y", panel}));
    return top >= view_top && top + std::stoi(tk.call({"winfo", "height", panel})) <= view_bottom;
  };
  ASSERT_FALSE(panel_shown()) << "with four pictures the panel starts below the window's edge";

  bool shown_throughout = true;
  ASSERT_TRUE(test_support::press_start_and_wait(*app, dialogs, 10s, [&] {
    if (!panel_shown()) shown_throughout = false;
  }));
  EXPECT_TRUE(shown_throughout) << "while the update ran";
  EXPECT_TRUE(panel_shown()) << "with the button back";
}

}  // namespace

}  // namespace zarnu
