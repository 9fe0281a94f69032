#include "platform/command_line.hpp"

#include <stdexcept>

namespace zarnu {

namespace {

bool needs_quotes(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

// Backslashes are literal unless they stand before a quote: there each one is doubled, and so are
// those before the closing quote, which would otherwise escape it.
void append_quoted(std::string& line, const std::string& argument) {
  if (!needs_quotes(argument)) {
    line += argument;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = 2 * backslashes + 1;
    line.append(backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::string windows_command_line(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("Kein Programm zum Starten angegeben");
  if (argv[0].find('"') != std::string::npos) {
    throw std::invalid_argument("Ungültiger Programmpfad: " + argv[0]);
  }
  std::string line = '"' + argv[0] + '"';
  for (std::size_t i = 1; i < argv.size(); ++i) {
    line += ' ';
    append_quoted(line, argv[i]);
  }
  return line;
}

}  // namespace zarnu
