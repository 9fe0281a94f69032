/*
 * Runs watch-sim as a child process inside a fresh temp directory and talks to it through files
 * there. The child's standard output goes into the events file, which is read anew for each look
 * at the events. The flash dump is complete only once the child has exited, so stopping comes
 * before reading it. A pid_ above 0 means that the child still has to be ended and reaped.
 */
#include "simulated_watch.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

SimulatedWatch::SimulatedWatch(const std::vector<std::string>& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "e2e-watch-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the directory's real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::vector<std::string> args = {WATCH_SIM_EXE,
                                   "--ports-file",
                                   ports_file().string(),
                                   "--link-dir",
                                   (dir_ / "links").string(),
                                   "--dump",
                                   (dir_ / "flash.bin").string(),
                                   "--exit-with-parent"};
  args.insert(args.end(), options.begin(), options.end());
  // These pointers lead into the strings of args, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "events").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("watch-sim cannot be started");
  if (wait_for_event("READY", std::chrono::seconds(10)).empty()) {
    throw std::runtime_error("watch-sim did not get ready");
  }
}

SimulatedWatch::~SimulatedWatch() {
  if (pid_ > 0) stop_and_read_flash();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> SimulatedWatch::events() const {
  std::istringstream in(read_file(dir_ / "events"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each round searches from the first event, so one that came before the call is found too, and
// asking again gives the same line. Even a limit of 0 looks once.
std::string SimulatedWatch::wait_for_event(const std::string& prefix,
                                           std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    for (const std::string& line : events()) {
      if (line.starts_with(prefix)) return line;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return "";
}

std::string SimulatedWatch::stop_and_read_flash() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as reaped: a second call, or the destructor, sends no signal to a process
    // number that may since belong to another.
    pid_ = -1;
  }
  return read_file(dir_ / "flash.bin");
}
