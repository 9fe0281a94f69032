#include "ui/instruction_panel.hpp"

#include <array>

#include "ui/step_images.hpp"
#include "ui/tk.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using window_paths::child_path;

namespace {

struct Step {
  const char* title;
  const char* description;
};

constexpr std::array<Step, kStepCount> kSteps{{
    {"Uhr einschalten", "Stellen Sie sicher, dass die Uhr eingeschaltet ist"},
    {"Ladekabel anschließen", "Verbinden Sie die Uhr mit dem USB-Ladekabel"},
    {"Uhr ausschalten", "Halten Sie die Taste 3-4 Sekunden gedrückt bis die Uhr ausgeht"},
    {"Im Update-Modus", "Die Uhr bleibt im Update-Modus, solange sie am Kabel angeschlossen ist"},
}};

// The step's picture, or its number where it has none.
void add_step_marker(tk::Interp& root, const std::string& row, int number,
                     const std::optional<std::string>& picture, const std::string& accent) {
  const std::string marker = child_path(row, "marker");
  if (picture) {
    root.call({"label", marker, "-image", *picture, "-bg", "white"});
  } else {
    root.call({"label", marker, "-text", std::to_string(number) + ".", "-font", "Helvetica 24 bold",
               "-fg", accent, "-bg", "white", "-width", "4"});
  }
  root.call({"pack", marker, "-side", "left", "-padx", "0 15"});
}

void add_step_text(tk::Interp& root, const std::string& row, const Step& step) {
  const std::string text = child_path(row, "text");
  root.call({"frame", text, "-bg", "white"});
  root.call({"pack", text, "-side", "left", "-fill", "both", "-expand", "1"});

  const std::string title = child_path(text, "title");
  root.call({"label", title, "-text", step.title, "-font", "Helvetica 11 bold", "-fg", "#333",
             "-bg", "white", "-anchor", "w"});
  root.call({"pack", title, "-fill", "x"});

  const std::string description = child_path(text, "description");
  root.call({"label", description, "-text", step.description, "-font", "Helvetica 10", "-fg",
             "#666", "-bg", "white", "-anchor", "w", "-wraplength", "500", "-justify", "left"});
  root.call({"pack", description, "-fill", "x"});
}

void add_line(tk::Interp& root, const std::string& panel, int after_step) {
  const std::string line = child_path(panel, "line" + std::to_string(after_step));
  root.call({"frame", line, "-height", "1", "-bg", "#eee"});
  root.call({"pack", line, "-fill", "x", "-pady", "5"});
}

}  // namespace

void add_instruction_panel(tk::Interp& root, const std::string& parent,
                           const std::map<int, std::optional<std::string>>& pictures,
                           const std::string& accent) {
  const std::string panel = child_path(parent, "instructions");
  root.call({"labelframe", panel, "-text", " 📋 Anleitung: Update-Modus aktivieren ", "-font",
             "Helvetica 12 bold", "-bg", "white", "-fg", "#333", "-padx", "15", "-pady", "15"});
  root.call({"pack", panel, "-fill", "x", "-pady", "0 10"});

  for (int number = 1; number <= kStepCount; ++number) {
    const std::string row = child_path(panel, "step" + std::to_string(number));
    root.call({"frame", row, "-bg", "white", "-pady", "8"});
    root.call({"pack", row, "-fill", "x"});
    const auto picture = pictures.find(number);
    add_step_marker(root, row, number, picture == pictures.end() ? std::nullopt : picture->second,
                    accent);
    add_step_text(root, row, kSteps[number - 1]);
    if (number < kStepCount) add_line(root, panel, number);
  }
}

}  // namespace zarnu
