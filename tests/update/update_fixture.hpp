// The real window of the updater under Xvfb, with the platform seams faked, and what it showed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "platform/system_platform.hpp"
#include "tests/support/fake_platform.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/thread_count.hpp"
#include "tests/support/tk_session.hpp"
#include "tests/support/variable_trace.hpp"

namespace zarnu::update_test {

using namespace std::chrono_literals;
using test_support::FakeClock;
using test_support::FakeModemManagerCheck;
using test_support::FakePortAccess;
using test_support::FakePortScanner;
using test_support::FakeResetSignal;
using test_support::FakeToolRunner;

class UpdateFixture : public ::testing::Test {
 protected:
  // The real child-process runner instead of the fake one.
  explicit UpdateFixture(bool real_tool = false) : real_tool_(real_tool) {}

  void SetUp() override {
    test_support::clear_window(interp);
    ToolRunner& tool = real_tool_ ? static_cast<ToolRunner&>(spawn_tool) : fake_tool;
    app = std::make_unique<KV510FlasherGUI>(
        interp, Platform{ports, reset, access, tool, clock, modem_manager, lock}, dialogs,
        parts.carried, parts.pictures);
    app->firmware_file = write_file("firmware.bin", std::string(64, '\x5a'));
    app->bossac_path = write_file("bossac", "");
    dialogs.on_show = [this](const test_support::RecordingDialogs::Box&) {
      button_state_at_box.push_back(button_state());
    };
    status_trace_.emplace(interp, KV510FlasherGUI::status_text);
    progress_trace_.emplace(interp, KV510FlasherGUI::progress);
    log_lines_before_ = log_lines().size();
  }

  void TearDown() override {
    status_trace_.reset();
    progress_trace_.reset();
  }

  // Presses start as the button would and runs the window until the worker has ended and the
  // button is back. The button alone does not tell: show_error gives it back before the worker's
  // own last step.
  void run_update() {
    test_support::start_event_loop_threads(interp);
    const std::size_t threads_before = test_support::thread_count();
    app->start_update();
    ASSERT_TRUE(test_support::pump_until(
        [&] {
          return test_support::thread_count() == threads_before && button_state() == "normal";
        },
        std::chrono::seconds(300)));
  }

  std::string write_file(const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // The boxes shown so far, each as "kind/title/text".
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const auto& box : dialogs.shown)
      out.push_back(box.kind + "/" + box.title + "/" + box.text);
    return out;
  }

  std::string button_state() { return interp.call({app->start_btn(), "cget", "-state"}); }
  std::string button_text() { return interp.call({app->start_btn(), "cget", "-text"}); }

  std::vector<std::string> log_lines() {
    return split_lines(interp.call({app->log_text(), "get", "1.0", "end-1c"}));
  }

  static std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
      lines.push_back(text.substr(begin, end - begin));
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
  }

  // The lines the update added to the log.
  std::vector<std::string> update_log() {
    std::vector<std::string> lines = log_lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(log_lines_before_));
    return lines;
  }

  tk::Interp& interp = test_support::tk_interp();
  FakePortScanner ports;
  FakeResetSignal reset;
  FakePortAccess access;
  test_support::FakeUpdateLock lock;
  FakeClock clock;
  FakeToolRunner fake_tool{clock};
  FakeModemManagerCheck modem_manager;
  SystemToolRunner spawn_tool;
  test_support::RecordingDialogs dialogs;
  test_support::StartupParts parts;
  std::unique_ptr<KV510FlasherGUI> app;

  // Every value the status line and the progress bar were given, in order.
  std::vector<std::string> statuses() const { return status_trace_->values; }
  std::vector<double> progress_values() const { return progress_trace_->numbers(); }
  std::vector<std::string> button_state_at_box;

 private:
  bool real_tool_;
  test_support::TempDir dir_{"update-tests"};
  std::size_t log_lines_before_ = 0;
  std::optional<test_support::VariableTrace> status_trace_;
  std::optional<test_support::VariableTrace> progress_trace_;
};

}  // namespace zarnu::update_test
