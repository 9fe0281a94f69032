/*
 * Runs the simulated USB watch as a command: parses the arguments, blocks the signals, then
 * constructs the watch and serves it until run() returns. Wrong usage exits with 2, an exception
 * out of the watch with 1.
 */
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "sim/usb_options.hpp"
#include "sim/usb_watch.hpp"

namespace {

void block_stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) sigaddset(&signals, signal);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  zarnu::sim::UsbOptions options;
  try {
    options = zarnu::sim::parse_usb_options(arguments);
  } catch (const zarnu::sim::UsageError& error) {
    std::fprintf(stderr, "watch-usb-sim: %s\n%s", error.what(), zarnu::sim::kUsbUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(zarnu::sim::kUsbUsage, stdout);
    return 0;
  }
  // Before the watch exists, because threads inherit the signal mask of the thread that starts
  // them; a thread with these signals unblocked could take one and end the process.
  block_stop_signals();
  try {
    zarnu::sim::UsbWatch watch(options);
    watch.run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "watch-usb-sim: %s\n", error.what());
    return 1;
  }
  return 0;
}
