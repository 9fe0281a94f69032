#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/unique_fd.hpp"

namespace sim_test {

struct ProcessResult {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

ProcessResult run_process(const std::vector<std::string>& argv);
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
// What the updater does to make the application reset into the loader.
void touch_at_1200_baud(const std::filesystem::path& port);

// A watch-sim child in a private directory, with its event lines at hand.
class WatchSimProcess {
 public:
  explicit WatchSimProcess(const std::vector<std::string>& extra_arguments = {});
  WatchSimProcess(const WatchSimProcess&) = delete;
  WatchSimProcess& operator=(const WatchSimProcess&) = delete;
  ~WatchSimProcess();

  // The next event line, or "" if none arrives in time.
  std::string next_event(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads events up to the next one of `kind` and returns its argument ("" if none came).
  std::string wait_for(std::string_view kind);
  // SIGTERM, then the exit status.
  int stop();

  std::filesystem::path ports_file() const { return dir_ / "ports"; }
  std::filesystem::path dump_file() const { return dir_ / "flash.bin"; }
  std::filesystem::path link_dir() const { return dir_ / "links"; }
  std::string ports() const;

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  sim::UniqueFd events_;
  std::string pending_;
};

}  // namespace sim_test
