// What the update tells the user, and how it gives the start button back. The window implements
// it; the update's tests record it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "text/log_line.hpp"

namespace zarnu {

class UpdateReporter {
 public:
  virtual ~UpdateReporter() = default;
  virtual void log(std::string_view message) = 0;
  // As log of each line and, where it has a value, set_status("Flashe Firmware...", value), in
  // order, but with one redraw for them all: the flash tool prints its lines in bursts.
  virtual void log_lines(const std::vector<LogLine>& lines) = 0;
  // The progress is left as it is when none is given.
  virtual void set_status(std::string_view message,
                          std::optional<double> progress = std::nullopt) = 0;
  // The error box; also puts the failure into the status line and the log and gives the button
  // back. Returns once the user closed the box.
  virtual void show_error(std::string_view message) = 0;
  virtual void show_info(std::string_view title, std::string_view message) = 0;
  virtual void set_button_normal() = 0;
};

}  // namespace zarnu
