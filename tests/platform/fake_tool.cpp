// A child process for the tool runner's tests. Runs its arguments as a list of actions:
//   out HEX / err HEX   write the bytes (hex pairs) to standard output / standard error
//   line N              write N bytes "x" without a line end
//   sleep MS            pause
//   await PATH          wait until PATH exists (exit 3 after 10 s)
//   touch PATH          create PATH
//   fds                 print the open descriptors, e.g. "0 1 2 "
//   status              print the SigBlk and SigIgn lines of /proc/self/status
//   env NAME            print the variable's value
//   cwd                 print the working directory
//   stdin               copy standard input to standard output
//   exit N              end with status N
//   kill SIG            end by the signal
// Writes go straight to the descriptors, so their order and pieces are exactly as listed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count <= 0) return;  // a reader that is gone is no reason to stop
    done += static_cast<std::size_t>(count);
  }
}

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string open_fds() {
  DIR* dir = ::opendir("/proc/self/fd");
  std::string list;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::stoi(name) == ::dirfd(dir)) continue;
    list += name + " ";
  }
  ::closedir(dir);
  return list;
}

std::string signal_lines() {
  std::ifstream status("/proc/self/status");
  std::string lines;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:")) lines += line + "\n";
  }
  return lines;
}

void await(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(path)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::exit(3);
}

void copy_stdin() {
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0) {
    write_all(STDOUT_FILENO, std::string(buffer, static_cast<std::size_t>(count)));
  }
}

[[noreturn]] void die_by(int signal) {
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::abort();
}

bool run_nullary(const std::string& action) {
  if (action == "fds")
    write_all(STDOUT_FILENO, open_fds());
  else if (action == "status")
    write_all(STDOUT_FILENO, signal_lines());
  else if (action == "cwd")
    write_all(STDOUT_FILENO, std::filesystem::current_path().string());
  else if (action == "stdin")
    copy_stdin();
  else
    return false;
  return true;
}

void run_with_value(const std::string& action, const std::string& value) {
  if (action == "out") write_all(STDOUT_FILENO, from_hex(value));
  if (action == "err") write_all(STDERR_FILENO, from_hex(value));
  if (action == "line") write_all(STDOUT_FILENO, std::string(std::stoul(value), 'x'));
  if (action == "sleep") std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(value)));
  if (action == "await") await(value);
  if (action == "touch") std::ofstream{value};
  if (action == "env") {
    const char* found = std::getenv(value.c_str());
    write_all(STDOUT_FILENO, found ? found : "");
  }
  if (action == "exit") std::exit(std::stoi(value));
  if (action == "kill") die_by(std::stoi(value));
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string action = argv[i];
    if (run_nullary(action)) continue;
    if (++i == argc) return 64;
    run_with_value(action, argv[i]);
  }
  return 0;
}
