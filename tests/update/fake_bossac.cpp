// Stands in for bossac in the update tests. "--help" prints the help line of bossac 1.9; any
// other run follows the script in its second-to-last argument (the firmware file), one
// directive per line:
//   out TEXT      write TEXT to standard output at once (escapes: \n \r \t \\ \xHH)
//   err TEXT      the same on standard error
//   repeat N C    write the character C N times in one go
//   pause MS      wait, so that the reader sees the output in separate reads
//   exit N        end with status N (without a directive: 0)
//   signal N      die by signal N
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char kind = text[++i];
    if (kind == 'n') out += '\n';
    if (kind == 'r') out += '\r';
    if (kind == 't') out += '\t';
    if (kind == '\\') out += '\\';
    if (kind == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    }
  }
  return out;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::exit(120);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    write_all(1, "  -U, --usb-port[=BOOL] force serial port detection to USB if BOOL is 1\n");
    return 1;
  }
  if (argc < 3) return 121;
  std::ifstream script(argv[argc - 2]);
  for (std::string line; std::getline(script, line);) {
    const std::size_t blank = line.find(' ');
    const std::string directive = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (directive == "out") write_all(1, unescape(rest));
    if (directive == "err") write_all(2, unescape(rest));
    if (directive == "repeat") {
      std::istringstream words(rest);
      std::size_t count = 0;
      char c = 0;
      words >> count >> c;
      write_all(1, std::string(count, c));
    }
    if (directive == "pause")
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
    if (directive == "exit") return std::stoi(rest);
    if (directive == "signal") ::raise(std::stoi(rest));
  }
  return 0;
}
