/*
 * Runs the simulated watch as a command: parses the arguments, blocks the stop signals, then
 * constructs and runs the simulator. The exit status is 2 for wrong usage, 1 for an exception out
 * of the simulator and 0 otherwise.
 */
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "sim/options.hpp"
#include "sim/simulator.hpp"

namespace {

void block_stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  // A reader that went away must not kill us before the final dump.
  signal(SIGPIPE, SIG_IGN);
}

void stop_with_parent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // A parent that died before the prctl call sends no signal any more; the changed parent id shows
  // it, and the signal is raised here instead.
  if (getppid() != parent) raise(SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
  const pid_t parent = getppid();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  zarnu::sim::Options options;
  try {
    options = zarnu::sim::parse_options(arguments);
  } catch (const zarnu::sim::UsageError& error) {
    std::fprintf(stderr, "watch-sim: %s\n%s", error.what(), zarnu::sim::kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(zarnu::sim::kUsage, stdout);
    return 0;
  }
  block_stop_signals();
  // After the blocking: a SIGTERM raised in here stays pending instead of ending the process on
  // the spot.
  if (options.exit_with_parent) stop_with_parent(parent);
  try {
    zarnu::sim::Simulator simulator(options);
    simulator.run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "watch-sim: %s\n", error.what());
    return 1;
  }
  return 0;
}
