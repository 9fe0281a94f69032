// The flash phase through the program against the same bossac run straight at the simulated
// watch, side by side in one run. Needs a display (the program's real window).
//
// Through the program: a whole update in the real window, with the demo's payloads handed over as
// the shipped program does it; the flash phase is the run of the tool after its "--help", with
// every output line going to the log and the bar. Straight: the same argument vector, its output
// read from the pipe and dropped. The whole update, from the press to the success box, is set
// against what it cannot do without: the 5 s around the reset signal and the straight run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/app.hpp"
#include "demo/demo_platform.hpp"
#include "support/press_start.hpp"
#include "support/startup_parts.hpp"
#include "support/watch_sim_process.hpp"
#include "update/flash_arguments.hpp"

namespace zarnu {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
using test_support::WatchSimProcess;

struct ProgramRun {
  Seconds flash;
  Seconds press_to_success;
};

ProgramRun update_through_program(std::vector<std::string>& argv_out) {
  WatchSimProcess watch;
  tk::Interp& interp = test_support::tk_interp();
  test_support::clear_window(interp);
  const test_support::TempDir lock_dir("bench-flash-lock");
  DemoPlatform platform(watch.ports_file(), [&] { return lock_dir.path(); });
  test_support::RecordingDialogs dialogs;
  test_support::StartupParts parts;
  // The demo's payloads: the files reach the tool as the shipped program hands them over.
  KV510FlasherGUI app(interp, platform.platform(), dialogs, parts.carried, parts.pictures);
  Clock::time_point success_shown;
  dialogs.on_show = [&](const test_support::RecordingDialogs::Box&) {
    success_shown = Clock::now();
  };
  const auto pressed = Clock::now();
  test_support::press_start_and_wait(app, dialogs, std::chrono::minutes(2));
  const std::vector<RecordingToolRunner::Run> runs = platform.tool.runs();
  if (dialogs.shown.empty() || dialogs.shown.back().title != "Erfolg" || runs.size() != 2) {
    std::fprintf(stderr, "bench_flash: the update through the program failed\n");
    std::exit(1);
  }
  argv_out = runs.back().argv;
  return {runs.back().duration, success_shown - pressed};
}

Seconds flash_straight(std::vector<std::string> argv) {
  WatchSimProcess watch({"--start-in-loader"});
  const std::string port = watch.wait_for("LOADER");
  // The same files, named as they lie: the program's copies were only its tool's to inherit.
  argv[0] = BOSSAC_EXE;
  for (std::string& arg : argv) {
    if (arg.starts_with("--port=")) arg = "--port=" + port;
    if (arg == "/dev/fd/3") arg = SAMPLE_FIRMWARE_BIN;
  }
  SystemToolRunner runner;
  const auto start = Clock::now();
  const int status = runner.run(
      argv, [](std::string_view) {}, ToolLimits{std::chrono::seconds(60)});
  const Seconds took = Clock::now() - start;
  if (status != 0) {
    std::fprintf(stderr, "bench_flash: bossac straight at the simulator failed (%d)\n", status);
    std::exit(1);
  }
  return took;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int run_benchmark(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  constexpr double kResetWaits = 5.0;
  std::vector<double> program, straight, whole;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> flash_argv;
    const ProgramRun run = update_through_program(flash_argv);
    program.push_back(run.flash.count());
    whole.push_back(run.press_to_success.count());
    straight.push_back(flash_straight(flash_argv).count());
    std::printf("round %d: through the program %.3f s, straight %.3f s, press to success %.3f s\n",
                round + 1, program.back(), straight.back(), whole.back());
  }
  const double ratio = median(program) / median(straight);
  std::printf("flash phase, median of %d: program %.3f s, straight bossac %.3f s, ratio %.2f\n",
              rounds, median(program), median(straight), ratio);
  std::printf(
      "press to success, median of %d: %.3f s, against %.0f s of waits + straight bossac "
      "%.3f s: ratio %.2f\n",
      rounds, median(whole), kResetWaits, median(straight),
      median(whole) / (kResetWaits + median(straight)));
  return 0;
}

}  // namespace

}  // namespace zarnu

int main(int argc, char** argv) { return zarnu::run_benchmark(argc, argv); }
