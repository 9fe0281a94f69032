// The window on an 800x600 screen, used from the keyboard alone: the widget that Tab reaches
// shows, and Page Up/Down and the arrow keys scroll the content, except inside the log.
// Each test runs in a process and on a display of its own (tests/support/on_screen.sh).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app.hpp"
#include "support/idle_platform.hpp"
#include "support/startup_parts.hpp"
#include "support/tk_session.hpp"

namespace zarnu {

namespace {

class KeyboardScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    parts = std::make_unique<test_support::StartupParts>();
    app = std::make_unique<KV510FlasherGUI>(tk, platform.platform(), dialogs, parts->carried,
                                            parts->pictures);
    ASSERT_TRUE(test_support::pump_until([&] {
      return tk.call({"winfo", "viewable", "."}) == "1";
    }));
    tk.call({"focus", "-force", "."});
    tk.call({"update"});
  }

  int number(std::initializer_list<std::string_view> words) {
    return static_cast<int>(std::stod(tk.call(words)));
  }
  int view_top() { return number({app->canvas(), "canvasy", "0"}); }

  // Whether widget lies wholly within the canvas's view.
  bool shown(const std::string& widget) {
    tk.call({"update"});
    const int top = number({"winfo", "rooty", widget}) - number({"winfo", "rooty", app->canvas()});
    const int bottom = top + number({"winfo", "height", widget});
    return top >= 0 && bottom <= number({"winfo", "height", app->canvas()});
  }

  // A key as the user presses it: to the widget with the focus.
  void press(const char* key) {
    const std::string focus = tk.call({"focus"});
    tk.call({"event", "generate", focus.empty() ? "." : focus, key});
    tk.call({"update"});
  }

  tk::Interp& tk = test_support::tk_interp();
  test_support::IdlePlatform platform;
  test_support::RecordingDialogs dialogs;
  std::unique_ptr<test_support::StartupParts> parts;
  std::unique_ptr<KV510FlasherGUI> app;
};

TEST_F(KeyboardScroll, TabScrollsEveryWidgetItReachesIntoView) {
  ASSERT_EQ(tk.call({"winfo", "height", "."}), "600");
  ASSERT_FALSE(shown(app->start_btn())) << "the start button starts below the window's edge";
  bool reached_start = false;
  for (int i = 0; i < 6 && !reached_start; ++i) {
    press("<Key-Tab>");
    const std::string focus = tk.call({"focus"});
    EXPECT_TRUE(shown(focus)) << focus;
    reached_start = focus == app->start_btn();
  }
  EXPECT_TRUE(reached_start);
  // Back up again with Shift+Tab, past the log, to the start button.
  press("<Key-Tab>");
  ASSERT_EQ(tk.call({"focus"}), app->log_text());
  tk.call({app->canvas(), "yview", "moveto", "0"});
  press("<Shift-Key-Tab>");
  ASSERT_EQ(tk.call({"focus"}), app->start_btn());
  EXPECT_TRUE(shown(app->start_btn()));
  // The window getting its focus back does not undo the user's own scrolling.
  tk.call({app->canvas(), "yview", "moveto", "0"});
  tk.call({"event", "generate", app->start_btn(), "<FocusIn>"});
  EXPECT_EQ(view_top(), 0);
}

TEST_F(KeyboardScroll, PageAndArrowKeysScrollTheContentButInsideTheLog) {
  const struct {
    const char* key;
    int direction;  // 1 down, -1 up
  } cases[] = {{"<Key-Next>", 1}, {"<Key-Prior>", -1}, {"<Key-Down>", 1}, {"<Key-Up>", -1}};
  for (const std::string& focus : {std::string("."), app->start_btn()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(focus + " " + c.key);
      tk.call({app->canvas(), "yview", "moveto", c.direction > 0 ? "0" : "1"});
      tk.call({"focus", "-force", focus});
      tk.call({"update"});
      const int before = view_top();
      press(c.key);
      EXPECT_EQ(view_top() > before ? 1 : view_top() < before ? -1 : 0, c.direction);
    }
  }
  // In the log the keys move through its lines, as in any text: the insertion point, and the view
  // where it leaves it.
  for (int i = 0; i < 40; ++i) app->log("Zeile " + std::to_string(i));
  tk.call({"focus", "-force", app->log_text()});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("log ") + c.key);
    tk.call({app->canvas(), "yview", "moveto", "0.5"});
    tk.call({app->log_text(), "mark", "set", "insert", c.direction > 0 ? "1.0" : "end"});
    tk.call({app->log_text(), "see", "insert"});
    tk.call({"update"});
    const int before = view_top();
    const auto log_place = [&] {
      return tk.call({app->log_text(), "index", "insert"}) + " " +
             tk.call({app->log_text(), "yview"});
    };
    const std::string place_before = log_place();
    press(c.key);
    EXPECT_EQ(view_top(), before);
    EXPECT_NE(log_place(), place_before) << "the log did not move";
  }
}

}  // namespace

}  // namespace zarnu
