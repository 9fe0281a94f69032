// The reporting operations called from a worker thread while this thread runs the event loop.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_window.hpp"

namespace zarnu {

namespace {

using WorkerReporting = test_support::AppWindow;

constexpr int kLines = 3000;

// The index makes each line unique, so comparing the whole log shows a line that was lost, doubled
// or moved.
std::string line(int i) { return "write(addr=0x20004034,size=0x1000) #" + std::to_string(i); }

TEST_F(WorkerReporting, EverythingArrivesInOrderAndTheWorkerWaitsForTheBox) {
  // Each change of the status line, with the number of log lines there were at that moment.
  std::vector<std::pair<std::string, int>> status_changes;
  // Tcl runs a write trace inside the write itself, so the count is taken before the reporting
  // call goes on to its next step.
  tk.create_command("record_status_change", [&](const tk::CommandWords&) {
    const int lines = std::stoi(tk.call({app->log_text(), "count", "-lines", "1.0", "end-1c"}));
    status_changes.emplace_back(tk.get_var(app->status_text), lines);
  });
  tk.call({"trace", "add", "variable", app->status_text, "write", "record_status_change"});

  std::atomic<bool> error_returned = false;
  // Starts as true so that the check below fails if the error box never opens.
  bool worker_returned_while_box_open = true;
  std::string button_while_open, log_while_open;
  dialogs.on_show = [&](const test_support::RecordingDialogs::Box& box) {
    // The info box comes through here too and would overwrite what was noted for the error box.
    if (box.kind != "error") return;
    button_while_open = cget(app->start_btn(), "-state");
    log_while_open = log_content();
    // Give a worker that did not wait every chance to run on.
    worker_returned_while_box_open = test_support::pump_until([&] { return error_returned.load(); },
                                                              std::chrono::milliseconds(200));
  };

  std::atomic<bool> finished = false;
  std::thread worker([&] {
    app->set_button_running();
    for (int i = 0; i < kLines; ++i) {
      if (i == kLines / 2) app->set_status("Flashe Firmware...", 76.5);
      app->log(line(i));
    }
    app->show_error("Flashing fehlgeschlagen! (Code: 1)");
    error_returned = true;
    app->show_info("Erfolg", "danach");
    finished = true;
  });
  const bool done =
      test_support::pump_until([&] { return finished.load(); }, std::chrono::seconds(60));
  // Joined before the ASSERT below: a failed ASSERT returns at once, and destroying a thread that
  // is still joinable ends the program.
  worker.join();
  // The callback holds references to locals of this test, so the trace must not outlive them.
  tk.call({"trace", "remove", "variable", app->status_text, "write", "record_status_change"});
  ASSERT_TRUE(done);

  std::string expected = "Firmware: KV526\nBereit für Softwareupdate...\n";
  for (int i = 0; i < kLines; ++i) expected += line(i) + "\n";
  expected += "\n❌ FEHLER: Flashing fehlgeschlagen! (Code: 1)\n";
  EXPECT_EQ(log_content(), expected);
  EXPECT_EQ(log_while_open, expected);

  const std::vector<std::pair<std::string, int>> expected_changes = {
      {"Flashe Firmware...", 2 + kLines / 2}, {"❌ Fehler", 2 + kLines}};
  EXPECT_EQ(status_changes, expected_changes);

  EXPECT_EQ(button_while_open, "disabled");
  EXPECT_FALSE(worker_returned_while_box_open);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, "error");
  EXPECT_EQ(dialogs.shown[1].kind, "info");
  EXPECT_EQ(cget(app->start_btn(), "-state"), "normal");
  EXPECT_EQ(std::stod(cget(app->progress_bar(), "-value")), 0.0);
}

}  // namespace

}  // namespace zarnu
