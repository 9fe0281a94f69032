// Replays the output of a real flash (170 KB image, bossac -d) from a worker thread while this
// thread runs the event loop, line by line and as the flash tool run shows it (the lines of each
// read together), and sets the time per line against the floor: the same lines inserted straight
// into the log's text widget on the GUI thread.
//
// Run under a display: xvfb-run -a build/bench/ui/bench_ui
#include <tcl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.hpp"
#include "flash_output.hpp"
#include "support/idle_platform.hpp"
#include "support/startup_parts.hpp"
#include "support/tk_session.hpp"
#include "update/flash_tool.hpp"
#include "update/line_splitter.hpp"
#include "update/update_sequence.hpp"

namespace zarnu {

namespace {

using Clock = std::chrono::steady_clock;

// The output as the flash tool run turns it into log lines, with the program's own code.
std::vector<LogLine> log_lines_of(const std::string& text) {
  std::vector<LogLine> lines;
  LineSplitter splitter(
      [&](std::string_view raw_line) { lines.push_back(tool_log_line(raw_line)); });
  splitter.feed(text);
  splitter.finish();
  return lines;
}

// Each line reported on its own, as a log line of the update.
void report_each(KV510FlasherGUI& app, const std::vector<LogLine>& lines) {
  for (const LogLine& line : lines) app.log_lines({line});
}

// Hands the flash output on in reads of 4 KB, as bossac's buffered standard output arrives.
class ReplayingTool : public ToolRunner {
 public:
  explicit ReplayingTool(const std::string& text) : text_(text) {}
  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view)>& on_output, const ToolLimits&) override {
    if (argv.size() == 2 && argv[1] == "--help") return 1;  // no help: the old vector, unused
    for (std::size_t at = 0; at < text_.size(); at += 4096) {
      on_output(std::string_view(text_).substr(at, 4096));
    }
    return 0;
  }

 private:
  const std::string& text_;
};

class Bench {
 public:
  Bench(std::vector<LogLine> lines, const std::string& text)
      : lines_(std::move(lines)), tool_(text) {}

  // Seconds for one run of body on a freshly built window, the display brought up to date.
  double time(const std::function<void(KV510FlasherGUI&)>& body) {
    test_support::clear_window(tk_);
    const Platform idle = platform_.platform();
    KV510FlasherGUI app(tk_,
                        Platform{idle.ports, idle.reset, idle.access, tool_, idle.clock,
                                 idle.modem_manager, idle.lock},
                        dialogs_, parts_.carried, parts_.pictures);
    tk_.call({"update"});
    const auto start = Clock::now();
    body(app);
    tk_.call({"update"});
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  // Median over a few runs, in microseconds per line.
  double per_line(const std::function<void(KV510FlasherGUI&)>& body) {
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) runs.push_back(time(body));
    std::sort(runs.begin(), runs.end());
    return runs[1] * 1e6 / static_cast<double>(lines_.size());
  }

  const std::vector<LogLine>& lines() const { return lines_; }

 private:
  std::vector<LogLine> lines_;
  tk::Interp& tk_ = test_support::tk_interp();
  test_support::IdlePlatform platform_;
  test_support::RecordingDialogs dialogs_;
  test_support::StartupParts parts_;
  ReplayingTool tool_;
};

// The real path: a worker makes the requests while this thread runs the event loop.
void on_worker(KV510FlasherGUI& app, const std::function<void()>& work) {
  bool done = false;
  std::thread worker([&] {
    work();
    app.gui.run([&] { done = true; });  // also wakes the loop for the last time
  });
  while (!done) Tcl_DoOneEvent(TCL_ALL_EVENTS);
  worker.join();
}

// Each line inserted straight into the text widget on the GUI thread, then the given commands.
void insert_each(KV510FlasherGUI& app, const std::vector<LogLine>& lines,
                 const std::vector<std::vector<std::string>>& after_each) {
  app.root.call({app.log_text(), "configure", "-state", "normal"});
  for (const LogLine& line : lines) {
    app.root.call({app.log_text(), "insert", "end", line.text + "\n"});
    for (const auto& command : after_each) app.root.call(command);
  }
}

int run_benchmarks() {
  const std::string text = flash_output_text();
  Bench bench(log_lines_of(text), text);
  const auto& lines = bench.lines();
  const auto drawings = std::count_if(lines.begin(), lines.end(),
                                      [](const LogLine& l) { return l.progress.has_value(); });
  std::printf("%zu bytes of output, %zu lines, %td of them progress drawings\n", text.size(),
              lines.size(), drawings);

  const double floor = bench.per_line([&](KV510FlasherGUI& app) { insert_each(app, lines, {}); });
  const double with_see = bench.per_line([&](KV510FlasherGUI& app) {
    insert_each(app, lines, {{app.log_text(), "see", "end"}});
  });
  const double with_idle = bench.per_line([&](KV510FlasherGUI& app) {
    insert_each(app, lines, {{app.log_text(), "see", "end"}, {"update", "idletasks"}});
  });
  const double with_update = bench.per_line([&](KV510FlasherGUI& app) {
    insert_each(app, lines, {{app.log_text(), "see", "end"}, {"update"}});
  });
  const double worker = bench.per_line(
      [&](KV510FlasherGUI& app) { on_worker(app, [&] { report_each(app, lines); }); });
  const double inline_gui = bench.per_line([&](KV510FlasherGUI& app) { report_each(app, lines); });
  const double handover = bench.per_line([&](KV510FlasherGUI& app) {
    on_worker(app, [&] {
      for (std::size_t i = 0; i < lines.size(); ++i) app.gui.run([] {});
    });
  });

  const double tool_run = bench.per_line([&](KV510FlasherGUI& app) {
    on_worker(app, [&] {
      run_flash_tool(
          app, app.platform.tool,
          flash_arguments(BossacConvention::v1_8, "bossac", "firmware.bin", "/dev/ttyACM-bench"),
          ToolFiles{}, ToolTimeLimits{}.silence, ToolTimeLimits{}.flash);
    });
  });

  std::printf("\n%-80s %9s %7s\n", "microseconds per line", "us/line", "floor");
  const auto row = [&](const char* name, double value) {
    std::printf("%-80s %9.1f %6.2fx\n", name, value, value / floor);
  };
  row("floor: text insert on the GUI thread", floor);
  row("text insert + see end", with_see);
  row("text insert + see end + update idletasks", with_idle);
  row("text insert + see end + update", with_update);
  row("each line alone, reported on the GUI thread", inline_gui);
  row("each line alone, reported from the worker", worker);
  row("hand-over alone: empty requests from the worker", handover);
  row("the flash tool run from the worker, output in 4 KB reads (the update's path)", tool_run);
  std::printf("\nline by line from the worker: %.2f s for the whole flash output\n",
              worker * static_cast<double>(lines.size()) / 1e6);
  std::printf("the flash tool run: %.2f s for the whole flash output\n",
              tool_run * static_cast<double>(lines.size()) / 1e6);
  return 0;
}

}  // namespace

}  // namespace zarnu

int main() { return zarnu::run_benchmarks(); }
