#include "ui/work_area.hpp"

#include <memory>
#include <optional>

namespace zarnu {

namespace {

constexpr const char* kFitCommand = "updater_fit_main_window";

}  // namespace

void keep_main_window_in_work_area(tk::Interp& root) {
  // The frame the last fit allowed for: a fit is redone only when the frame changed, so that the
  // window's own <Configure> after a fit does not start another.
  auto fitted_for = std::make_shared<std::optional<FrameSize>>();
  auto fit = [&root, fitted_for] {
    const FrameSize frame = main_window_frame(root);
    if (*fitted_for == frame) return;
    *fitted_for = frame;
    if (const auto geometry = fitted_window(screen_work_area(root), frame)) {
      root.call({"wm", "geometry", ".", geometry_text(*geometry)});
    }
  };
  fit();
  root.create_command(kFitCommand, [fit](const tk::CommandWords& words) {
    if (words.at(1) == ".") fit();
  });
  // Every widget of the window carries the tag "."; only the main window's own events count.
  root.call({"bind", ".", "<Configure>", std::string(kFitCommand) + " %W"});
}

}  // namespace zarnu
