// Records what the update reports, without a window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_reporter.hpp"

namespace zarnu::update_test {

class RecordingReporter : public UpdateReporter {
 public:
  void log(std::string_view message) override { logged.emplace_back(message); }
  void log_lines(const std::vector<LogLine>& lines) override {
    for (const LogLine& line : lines) {
      logged.push_back(line.text);
      if (line.progress) progress.push_back(*line.progress);
    }
  }
  void set_status(std::string_view message, std::optional<double> value) override {
    statuses.emplace_back(message);
    if (value) progress.push_back(*value);
  }
  void show_error(std::string_view message) override {
    boxes.push_back("error/" + std::string(message));
    if (on_box) on_box();
  }
  void show_info(std::string_view title, std::string_view message) override {
    boxes.push_back("info/" + std::string(title) + "/" + std::string(message));
    if (on_box) on_box();
  }
  void set_button_normal() override { boxes_at_button_back.push_back(boxes.size()); }

  // Messages of log and lines of log_lines, in order.
  std::vector<std::string> logged;
  std::vector<std::string> statuses;
  // Values of set_status and of log_lines, in order.
  std::vector<double> progress;
  // "error/TEXT" or "info/TITLE/TEXT".
  std::vector<std::string> boxes;
  // How many boxes had been shown at each return of the button.
  std::vector<std::size_t> boxes_at_button_back;
  // Runs while each box is shown, as long as the user lets it stand.
  std::function<void()> on_box;
};

}  // namespace zarnu::update_test
