// The log as a file for a support desk: its proposed name and its text, header first.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace zarnu {

// Where the saved log came from, for its header.
struct SavedLogOrigin {
  std::string program_version;
  std::string firmware;
  std::string system;
  std::tm saved;
};

// "zarnu-updater-2027-01-03-111245.txt": sorts by time, and no character that a system forbids.
std::string saved_log_file_name(const std::tm& when);

// The header, an empty line and the log as shown, every line ended by line_end.
std::string saved_log_text(const SavedLogOrigin& origin, std::string_view log,
                           std::string_view line_end);

}  // namespace zarnu
