// The simulated watch (watch-sim) as a child process of a test, with its event lines.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class SimulatedWatch {
 public:
  // Starts watch-sim with the given extra options and waits until it is ready.
  explicit SimulatedWatch(const std::vector<std::string>& options = {});
  ~SimulatedWatch();
  SimulatedWatch(const SimulatedWatch&) = delete;
  SimulatedWatch& operator=(const SimulatedWatch&) = delete;

  std::filesystem::path ports_file() const { return dir_ / "ports"; }

  // Waits for an event line that begins with prefix; returns the whole line, or "" at the limit.
  std::string wait_for_event(const std::string& prefix, std::chrono::milliseconds limit);
  std::vector<std::string> events() const;

  // Ends the simulator (it dumps its flash as it exits) and returns the flash.
  std::string stop_and_read_flash();

 private:
  std::filesystem::path dir_;
  int pid_ = -1;
};

// The content of a file, or "" if it cannot be read.
std::string read_file(const std::filesystem::path& path);
