#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app_window.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using namespace window_paths;
using namespace std::chrono_literals;

namespace {

using WindowLayout = test_support::AppWindow;

TEST_F(WindowLayout, ContentStacksHeaderInstructionsSeparatorButtonsAndStatus) {
  EXPECT_EQ(tk.call({"pack", "slaves", "."}), kMain);
  EXPECT_EQ(tk.call({"pack", "slaves", kMain}), std::string(kCanvas) + " " + kScrollbar);
  EXPECT_EQ(tk.call({"winfo", "class", kScrollbar}), "TScrollbar");
  EXPECT_EQ(app->canvas(), kCanvas);

  const std::string button_frame = tk.call({"winfo", "parent", app->start_btn()});
  const std::string status_frame = tk.call({"winfo", "parent", app->status_label()});
  const std::string slaves = tk.call({"pack", "slaves", kContent});
  const std::string header = std::string(kHeader) + " ";
  const std::string tail = std::string(" ") + kSeparator + " " + button_frame + " " + status_frame;
  // Whatever the instruction panel packs goes between the header and the separator.
  ASSERT_EQ(slaves.rfind(header, 0), 0u) << slaves;
  ASSERT_GE(slaves.size(), tail.size());
  EXPECT_EQ(slaves.substr(slaves.size() - tail.size()), tail) << slaves;
  EXPECT_EQ(tk.call({"pack", "slaves", status_frame}),
            app->status_label() + " " + app->progress_bar() + " " + app->log_frame());
}

TEST_F(WindowLayout, CanvasHoldsTheContentAtTheOrigin) {
  const std::string item = tk.call({app->canvas(), "find", "all"});
  EXPECT_EQ(tk.call({app->canvas(), "type", item}), "window");
  EXPECT_EQ(tk.call({app->canvas(), "itemcget", item, "-window"}), kContent);
  EXPECT_EQ(tk.call({app->canvas(), "itemcget", item, "-anchor"}), "nw");
  EXPECT_EQ(tk.call({app->canvas(), "coords", item}), "0.0 0.0");
  // Not stretched: the item keeps the content's requested size.
  EXPECT_EQ(tk.call({app->canvas(), "itemcget", item, "-width"}), "0");
  EXPECT_EQ(tk.call({app->canvas(), "itemcget", item, "-height"}), "0");
}

using test_support::WidgetOption;

TEST_F(WindowLayout, WidgetsCarryTheirTextsFontsAndColours) {
  const std::string& btn = app->start_btn();
  const std::string warning = tk.call({"pack", "slaves", tk.call({"winfo", "parent", btn})});
  const std::string status_frame = tk.call({"winfo", "parent", app->status_label()});
  const std::vector<WidgetOption> table = {
      {kMain, "-bg", "#f5f5f5"},
      {kCanvas, "-bg", "#f5f5f5"},
      {kCanvas, "-highlightthickness", "0"},
      {kContent, "-bg", "#f5f5f5"},
      {kContent, "-padx", "20"},
      {kContent, "-pady", "20"},
      {kHeader, "-bg", "#f5f5f5"},
      {kTitle, "-text", "🔧 Softwareupdate für zarnu DED-Evuri QV7"},
      {kTitle, "-font", "Helvetica 18 bold"},
      {kTitle, "-fg", "#333"},
      {kTitle, "-bg", "#f5f5f5"},
      {kVersion, "-text", "Version: KV526"},
      {kVersion, "-font", "Helvetica 12 bold"},
      {kVersion, "-fg", "#2196F3"},
      {kSeparator, "-height", "2"},
      {kSeparator, "-bg", "#ccc"},
      {btn, "-text", "🚀 Update starten\n(KV526)"},
      {btn, "-state", "normal"},
      {btn, "-font", "Helvetica 14 bold"},
      {btn, "-bg", "#4CAF50"},
      {btn, "-fg", "white"},
      {btn, "-activebackground", "#45a049"},
      {btn, "-activeforeground", "white"},
      {btn, "-padx", "40"},
      {btn, "-pady", "8"},
      {btn, "-cursor", "hand2"},
      {btn, "-command", kStartCommand},
      {status_frame, "-text", " ⚡ Status "},
      {status_frame, "-font", "Helvetica 12 bold"},
      {status_frame, "-bg", "#f5f5f5"},
      {status_frame, "-fg", "#333"},
      {status_frame, "-padx", "15"},
      {status_frame, "-pady", "15"},
      {app->status_label(), "-textvariable", "status_text"},
      {app->status_label(), "-font", "Helvetica 12"},
      {app->status_label(), "-fg", "#333"},
      {app->status_label(), "-bg", "#f5f5f5"},
      {app->progress_bar(), "-variable", "progress"},
      {app->progress_bar(), "-maximum", "100"},
      {app->progress_bar(), "-length", "600"},
      {app->progress_bar(), "-mode", "determinate"},
      {app->log_frame(), "-bg", "#f5f5f5"},
      {app->log_text(), "-height", "6"},
      {app->log_text(), "-font", "Courier 9"},
      {app->log_text(), "-bg", "white"},
      {app->log_text(), "-fg", "#333"},
      {app->log_text(), "-state", "disabled"},
  };
  test_support::expect_widget_options(tk, table);
  const std::string warning_label = warning.substr(warning.find(' ') + 1);
  test_support::expect_widget_options(
      tk, {
              {warning_label, "-text",
               "⚠️  Wichtig: Lassen Sie die Uhr während des Updates am Kabel angeschlossen!"},
              {warning_label, "-font", "Helvetica 10"},
              {warning_label, "-fg", "#666"},
              {warning_label, "-wraplength", "600"},
          });
  EXPECT_EQ(tk.call({"info", "commands", kStartCommand}), kStartCommand);
}

TEST_F(WindowLayout, PanelsArePackedWithTheirPadding) {
  const std::string button_frame = tk.call({"winfo", "parent", app->start_btn()});
  const std::string status_frame = tk.call({"winfo", "parent", app->status_label()});
  const std::string log_scrollbar =
      tk.call({"lindex", tk.call({"pack", "slaves", app->log_frame()}), "0"});
  const std::vector<WidgetOption> table = {
      {kMain, "-fill", "both"},
      {kMain, "-expand", "1"},
      {kCanvas, "-side", "left"},
      {kCanvas, "-fill", "both"},
      {kCanvas, "-expand", "1"},
      {kScrollbar, "-side", "right"},
      {kScrollbar, "-fill", "y"},
      {kHeader, "-fill", "x"},
      {kHeader, "-pady", "0 10"},
      {kTitle, "-side", "top"},
      {kVersion, "-pady", "5 0"},
      {kSeparator, "-fill", "x"},
      {kSeparator, "-pady", "15"},
      {button_frame, "-fill", "x"},
      {button_frame, "-pady", "10 0"},
      {app->start_btn(), "-pady", "0 8"},
      {status_frame, "-fill", "x"},
      {status_frame, "-pady", "0 10"},
      {app->status_label(), "-anchor", "w"},
      {app->progress_bar(), "-fill", "x"},
      {app->progress_bar(), "-pady", "10 0"},
      {app->log_frame(), "-fill", "x"},
      {app->log_frame(), "-pady", "10 0"},
      {app->log_text(), "-fill", "both"},
      {app->log_text(), "-expand", "1"},
      {log_scrollbar, "-fill", "y"},
  };
  test_support::expect_pack_options(tk, table);
  EXPECT_EQ(tk.call({"winfo", "class", log_scrollbar}), "Scrollbar");
  EXPECT_EQ(tk.call({"winfo", "height", kCanvas}), "850");
}

TEST_F(WindowLayout, ScrollRegionFollowsTheContent) {
  EXPECT_EQ(cget(app->canvas(), "-scrollregion"), tk.call({app->canvas(), "bbox", "all"}));
  const std::string before = tk.call({"winfo", "reqheight", kContent});

  tk.call({"frame", std::string(kContent) + ".tall", "-height", "2000"});
  tk.call({"pack", std::string(kContent) + ".tall"});
  tk.call({"update"});

  const int after = std::stoi(tk.call({"winfo", "reqheight", kContent}));
  EXPECT_EQ(after, std::stoi(before) + 2000);
  EXPECT_EQ(cget(app->canvas(), "-scrollregion"),
            "0 0 " + tk.call({"winfo", "reqwidth", kContent}) + " " + std::to_string(after));
}

TEST_F(WindowLayout, ReturnAndEnterPressTheFocusedStartButtonAsSpaceDoes) {
  // Built without firmware, a press shows its one box at once.
  const struct {
    const char* key;
    const char* state;
    std::size_t boxes;
  } cases[] = {
      {"<Return>", "normal", 1},   {"<KP_Enter>", "normal", 1},   {"<space>", "normal", 1},
      {"<Return>", "disabled", 0}, {"<KP_Enter>", "disabled", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.state);
    dialogs.shown.clear();
    tk.call({app->start_btn(), "configure", "-state", c.state});
    tk.call({"focus", "-force", app->start_btn()});
    tk.call({"update"});
    ASSERT_EQ(tk.call({"focus"}), app->start_btn());
    tk.call({"event", "generate", app->start_btn(), c.key});
    tk.call(
        {"event", "generate", app->start_btn(), std::string(c.key).replace(1, 0, "KeyRelease-")});
    // Tk shows the press for a moment before it invokes the button.
    test_support::pump_until([&] { return dialogs.shown.size() > 0; }, 500ms);
    ASSERT_EQ(dialogs.shown.size(), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(dialogs.shown[0].text, "Firmware nicht gefunden!");
    }
  }
}

struct WheelCase {
  const char* event;
  const char* delta;    // <MouseWheel> only
  const char* release;  // buttons only
  int units;            // positive: down the content
};

TEST_F(WindowLayout, WheelScrollsTheContentWhereverThePointerIs) {
  tk.call({"frame", std::string(kContent) + ".tall", "-height", "3000"});
  tk.call({"pack", std::string(kContent) + ".tall"});
  tk.call({"update"});
  const double unit = std::stod(tk.call({"winfo", "height", app->canvas()})) / 10;

  const std::vector<WheelCase> table = {
      {"<MouseWheel>", "120", nullptr, -1},
      {"<MouseWheel>", "-120", nullptr, 1},
      {"<MouseWheel>", "240", nullptr, -2},
      {"<MouseWheel>", "119", nullptr, 0},
      {"<MouseWheel>", "-119", nullptr, 0},
      {"<Button-4>", nullptr, "<ButtonRelease-4>", -1},
      {"<Button-5>", nullptr, "<ButtonRelease-5>", 1},
  };
  const std::vector<std::string> targets = {kTitle, app->start_btn(), app->log_text(), kCanvas};
  for (const std::string& target : targets) {
    for (const WheelCase& wheel : table) {
      tk.call({app->canvas(), "yview", "moveto", "0.5"});
      const double top = std::stod(tk.call({app->canvas(), "canvasy", "0"}));
      if (wheel.delta != nullptr) {
        tk.call({"event", "generate", target, wheel.event, "-delta", wheel.delta});
      } else {
        tk.call({"event", "generate", target, wheel.event, "-x", "1", "-y", "1"});
        tk.call({"event", "generate", target, wheel.release, "-x", "1", "-y", "1"});
      }
      const double moved = std::stod(tk.call({app->canvas(), "canvasy", "0"})) - top;
      EXPECT_NEAR(moved, wheel.units * unit, 1.0)
          << target << " " << wheel.event << " " << (wheel.delta ? wheel.delta : "");
    }
  }
}

}  // namespace

}  // namespace zarnu
