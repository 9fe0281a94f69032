// The instruction panel, built on a frame of the test's own with different step pictures.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "tests/support/idle_platform.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tk_session.hpp"
#include "tests/support/widget_options.hpp"
#include "tests/ui/png_fixtures.hpp"
#include "ui/step_images.hpp"

namespace zarnu {

namespace {

using test_support::expect_pack_options;
using test_support::expect_widget_options;

constexpr const char* kParent = ".test_parent";

struct StepText {
  const char* title;
  const char* description;
};

constexpr std::array<StepText, 4> kExpectedSteps{{
    {"Uhr einschalten", "Stellen Sie sicher, dass die Uhr eingeschaltet ist"},
    {"Ladekabel anschließen", "Verbinden Sie die Uhr mit dem USB-Ladekabel"},
    {"Uhr ausschalten", "Halten Sie die Taste 3-4 Sekunden gedrückt bis die Uhr ausgeht"},
    {"Im Update-Modus", "Die Uhr bleibt im Update-Modus, solange sie am Kabel angeschlossen ist"},
}};

std::vector<std::string> words(tk::Interp& tk, const std::string& list) {
  const std::string count = tk.call({"llength", list});
  std::vector<std::string> out;
  for (int i = 0; i < std::stoi(count); ++i)
    out.push_back(tk.call({"lindex", list, std::to_string(i)}));
  return out;
}

class InstructionPanel : public ::testing::Test {
 protected:
  // One application for the whole suite; each test builds the panel anew on kParent.
  static void SetUpTestSuite() {
    static test_support::IdlePlatform platform;
    static test_support::RecordingDialogs dialogs;
    static test_support::StartupParts parts;
    app = std::make_unique<KV510FlasherGUI>(test_support::tk_interp(), platform.platform(), dialogs,
                                            parts.carried, parts.pictures);
  }
  static void TearDownTestSuite() { app.reset(); }

  void SetUp() override {
    tk.call({"destroy", kParent});
    tk.call({"frame", kParent});
    tk.call({"pack", kParent});
  }

  // Builds the panel with these pictures and returns what it packed, in order.
  std::vector<std::string> build(std::map<int, std::optional<std::string>> images) {
    app->images = std::move(images);
    app->setup_instruction_frame(kParent);
    tk.call({"update", "idletasks"});
    const std::vector<std::string> children = words(tk, tk.call({"winfo", "children", kParent}));
    EXPECT_EQ(children.size(), 1u);
    panel = children.at(0);
    return slaves(panel);
  }

  std::vector<std::string> slaves(const std::string& widget) {
    return words(tk, tk.call({"pack", "slaves", widget}));
  }
  // The rows of the step table, without the lines between them.
  std::vector<std::string> rows(const std::vector<std::string>& packed_widgets) {
    std::vector<std::string> out;
    for (const std::string& widget : packed_widgets) {
      if (!slaves(widget).empty()) out.push_back(widget);
    }
    return out;
  }
  std::string marker(const std::string& row) { return slaves(row).at(0); }

  void expect_number(const std::string& row, int step) {
    const std::string label = marker(row);
    expect_widget_options(tk, {
                                  {label, "-image", ""},
                                  {label, "-text", std::to_string(step) + "."},
                                  {label, "-fg", "#2196F3"},
                                  {label, "-font", "Helvetica 24 bold"},
                                  {label, "-width", "4"},
                                  {label, "-bg", "white"},
                              });
  }
  void expect_picture(const std::string& row, const std::string& photo) {
    const std::string label = marker(row);
    expect_widget_options(tk, {{label, "-image", photo}, {label, "-bg", "white"}});
    EXPECT_EQ(tk.call({"winfo", "reqwidth", label}), tk.call({"winfo", "reqheight", label}));
    EXPECT_EQ(tk.call({"image", "width", photo}), "100");
    EXPECT_EQ(tk.call({"image", "height", photo}), "100");
  }

  static std::unique_ptr<KV510FlasherGUI> app;
  tk::Interp& tk = test_support::tk_interp();
  std::string panel;
};

std::unique_ptr<KV510FlasherGUI> InstructionPanel::app;

TEST_F(InstructionPanel, IsALabelledWhiteFrame) {
  build({});
  EXPECT_EQ(tk.call({"winfo", "class", panel}), "Labelframe");
  expect_widget_options(tk, {
                                {panel, "-text", " 📋 Anleitung: Update-Modus aktivieren "},
                                {panel, "-font", "Helvetica 12 bold"},
                                {panel, "-bg", "white"},
                                {panel, "-fg", "#333"},
                                {panel, "-padx", "15"},
                                {panel, "-pady", "15"},
                            });
  expect_pack_options(tk, {{panel, "-fill", "x"}, {panel, "-pady", "0 10"}});
}

TEST_F(InstructionPanel, WithoutPicturesEveryStepShowsItsNumber) {
  test_support::TempDir empty;
  const std::vector<std::string> row_list = rows(build(load_step_images(tk, empty.path())));
  ASSERT_EQ(row_list.size(), 4u);
  for (int step = 1; step <= 4; ++step) expect_number(row_list[step - 1], step);
}

TEST_F(InstructionPanel, EachRowHasItsTitleAndDescription) {
  const std::vector<std::string> row_list = rows(build({}));
  ASSERT_EQ(row_list.size(), 4u);
  for (std::size_t i = 0; i < row_list.size(); ++i) {
    const std::string& row = row_list[i];
    const std::vector<std::string> parts = slaves(row);
    ASSERT_EQ(parts.size(), 2u);
    const std::string& step_marker = parts[0];
    const std::string& text = parts[1];
    const std::vector<std::string> labels = slaves(text);
    ASSERT_EQ(labels.size(), 2u);
    const std::string& title = labels[0];
    const std::string& description = labels[1];
    expect_widget_options(tk, {
                                  {row, "-bg", "white"},
                                  {row, "-pady", "8"},
                                  {text, "-bg", "white"},
                                  {title, "-text", kExpectedSteps[i].title},
                                  {title, "-font", "Helvetica 11 bold"},
                                  {title, "-fg", "#333"},
                                  {title, "-anchor", "w"},
                                  {title, "-bg", "white"},
                                  {description, "-text", kExpectedSteps[i].description},
                                  {description, "-font", "Helvetica 10"},
                                  {description, "-fg", "#666"},
                                  {description, "-anchor", "w"},
                                  {description, "-wraplength", "500"},
                                  {description, "-justify", "left"},
                                  {description, "-bg", "white"},
                              });
    expect_pack_options(tk, {
                                {row, "-fill", "x"},
                                {step_marker, "-side", "left"},
                                {step_marker, "-padx", "0 15"},
                                {text, "-side", "left"},
                                {text, "-fill", "both"},
                                {text, "-expand", "1"},
                                {title, "-fill", "x"},
                                {description, "-fill", "x"},
                            });
  }
}

TEST_F(InstructionPanel, OnlyTheSecondStepShowsItsPicture) {
  test_support::TempDir dir;
  test_support::write_test_png(tk, dir.path() / "2.png", 160, 120);
  const auto images = load_step_images(tk, dir.path());
  const std::vector<std::string> row_list = rows(build(images));
  ASSERT_EQ(row_list.size(), 4u);
  expect_number(row_list[0], 1);
  expect_picture(row_list[1], images.at(2).value());
  expect_number(row_list[2], 3);
  expect_number(row_list[3], 4);
}

TEST_F(InstructionPanel, ASecondPictureThatIsNoImageShowsTheNumber) {
  test_support::TempDir dir;
  test_support::write_text_file(dir.path() / "2.png", "\x89PNG kaputt");
  const std::vector<std::string> row_list = rows(build(load_step_images(tk, dir.path())));
  ASSERT_EQ(row_list.size(), 4u);
  expect_number(row_list[1], 2);
}

TEST_F(InstructionPanel, ThreeLinesBetweenTheRowsAndNoneAfterTheLast) {
  const std::vector<std::string> packed_widgets = build({});
  ASSERT_EQ(packed_widgets.size(), 7u);
  for (std::size_t i = 0; i < packed_widgets.size(); ++i) {
    const std::string& widget = packed_widgets[i];
    const bool is_row = !slaves(widget).empty();
    EXPECT_EQ(is_row, i % 2 == 0) << widget;
    if (is_row) continue;
    EXPECT_EQ(tk.call({"winfo", "class", widget}), "Frame");
    expect_widget_options(tk, {{widget, "-height", "1"}, {widget, "-bg", "#eee"}});
    expect_pack_options(tk, {{widget, "-fill", "x"}, {widget, "-pady", "5"}});
  }
}

}  // namespace

}  // namespace zarnu
