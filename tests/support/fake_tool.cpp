// A child process for the tests of the tool runner and of the flash tool's run. Runs its arguments
// as a list of actions:
//   out HEX / err HEX   write the bytes (hex pairs) to standard output / standard error
//   line N              write N bytes "x" without a line end
//   sleep MS            pause
//   await PATH          wait until PATH exists (exit 3 after 10 s)
//   touch PATH          create PATH
//   adopted PATH        wait until another process than the first has become the parent, then
//                       create PATH (exit 3 after 10 s)
//   fds                 print the open descriptors, e.g. "0 1 2 "
//   status              print the SigBlk and SigIgn lines of /proc/self/status
//   env NAME            print the variable's value
//   cwd                 print the working directory
//   stdin               copy standard input to standard output
//   exit N              end with status N
//   kill SIG            end by the signal
//   ignore SIG          ignore the signal from now on
//   pid PATH            write the process number to PATH (it appears complete)
//   group               print the process number and the process group, e.g. "812 812"
//   close               close standard output and standard error
//   flood               write "x" as fast as the pipe takes it, for ever
//   drip MS             write "." every MS milliseconds, a hundred times
//   setsid              move to a session and process group of its own (not as the tool itself,
//                       which leads its group)
//   child N             the next N words are the actions of a child process, which then ends;
//                       this process goes on after them
// Writes go straight to the descriptors, so their order and pieces are exactly as listed.
//
// Standing in for bossac, when its first argument is an option: "--help" prints the help line of
// bossac 1.9 and ends with status 1; any other run takes its actions, separated by white space,
// from the second-to-last argument, where bossac gets the firmware file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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

void await_adoption(const std::string& path) {
  const pid_t first_parent = ::getppid();
  for (int i = 0; i < 1000 && ::getppid() == first_parent; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (::getppid() == first_parent) std::exit(3);
  std::ofstream{path};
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

void write_pid(const std::string& path) {
  const std::string partial = path + ".partial";
  std::ofstream{partial} << ::getpid();
  std::rename(partial.c_str(), path.c_str());
}

[[noreturn]] void flood() {
  const std::string block(65536, 'x');
  for (;;) write_all(STDOUT_FILENO, block);
}

void drip(int pause_ms) {
  for (int drop = 0; drop < 100; ++drop) {
    write_all(STDOUT_FILENO, ".");
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
}

void close_output() {
  ::close(STDOUT_FILENO);
  ::close(STDERR_FILENO);
}

bool run_nullary(const std::string& action) {
  if (action == "group")
    write_all(STDOUT_FILENO, std::to_string(::getpid()) + " " + std::to_string(::getpgrp()));
  else if (action == "close")
    close_output();
  else if (action == "flood")
    flood();
  else if (action == "setsid")
    ::setsid();
  else if (action == "fds")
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
  if (action == "adopted") await_adoption(value);
  if (action == "env") {
    const char* found = std::getenv(value.c_str());
    write_all(STDOUT_FILENO, found ? found : "");
  }
  if (action == "exit") std::exit(std::stoi(value));
  if (action == "kill") die_by(std::stoi(value));
  if (action == "ignore") std::signal(std::stoi(value), SIG_IGN);
  if (action == "pid") write_pid(value);
  if (action == "drip") drip(std::stoi(value));
}

// Runs the actions in words [begin, end); returns 64 for a malformed list.
int run_actions(char** words, int begin, int end) {
  for (int i = begin; i < end; ++i) {
    const std::string action = words[i];
    if (run_nullary(action)) continue;
    if (++i == end) return 64;
    if (action == "child") {
      const int last = std::min(end, i + 1 + std::stoi(words[i]));
      if (::fork() == 0) std::_Exit(run_actions(words, i + 1, last));
      i = last - 1;
      continue;
    }
    run_with_value(action, words[i]);
  }
  return 0;
}

int run_as_bossac(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    write_all(STDOUT_FILENO,
              "  -U, --usb-port[=BOOL] force serial port detection to USB if BOOL is 1\n");
    return 1;
  }
  if (argc < 3) return 64;
  std::ifstream script(argv[argc - 2]);
  std::vector<std::string> words{std::istream_iterator<std::string>(script), {}};
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  return run_actions(pointers.data(), 0, static_cast<int>(pointers.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] == '-') return run_as_bossac(argc, argv);
  return run_actions(argv, 1, argc);
}
