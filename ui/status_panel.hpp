// The status panel: the status line, the progress bar and the log, read-only to the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/log_line.hpp"

namespace zarnu {

class Dialogs;

namespace tk {
class Interp;
}

class StatusPanel {
 public:
  // The Tcl variables bound to the status line and the progress bar.
  static constexpr const char* kStatusVariable = "status_text";
  static constexpr const char* kProgressVariable = "progress";

  // Builds the labelled frame "status" below parent, the log opening with the firmware's
  // version; dialogs serve the log's menu. background is the window's.
  StatusPanel(tk::Interp& root, Dialogs& dialogs, const std::string& parent,
              const std::string& background, const std::string& version_name);
  StatusPanel(const StatusPanel&) = delete;
  StatusPanel& operator=(const StatusPanel&) = delete;

  // All on the GUI thread; each redraws the window before it returns.
  // The progress is left as it is when none is given.
  void set_status(std::string_view message, std::optional<double> progress);
  // The lines at the log's end; a line with a progress value also sets the bar, and the status
  // line to "Flashe Firmware...".
  void add_lines(const std::vector<LogLine>& lines);

  // Tk paths: the panel's frame and the widgets inside it.
  const std::string& frame() const { return frame_; }
  const std::string& label() const { return label_; }
  const std::string& progress_bar() const { return progress_bar_; }
  const std::string& log_frame() const { return log_frame_; }
  const std::string& log_text() const { return log_text_; }

 private:
  tk::Interp& root_;
  std::string frame_;
  std::string label_;
  std::string progress_bar_;
  std::string log_frame_;
  std::string log_text_;
  // The hidden peer of the log through which lines are appended.
  std::string writer_;
};

}  // namespace zarnu
