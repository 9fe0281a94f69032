#include "ui/saved_log.hpp"

#include <array>

#include "text/text.hpp"

namespace zarnu {

namespace {

std::string formatted(const std::tm& when, const char* format) {
  std::array<char, 64> text{};
  return {text.data(), std::strftime(text.data(), text.size(), format, &when)};
}

// The log's lines end in "\n" alone; a file for this system ends them as its editors expect.
std::string with_line_ends(std::string_view text, std::string_view line_end) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      out += line_end;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string saved_log_file_name(const std::tm& when) {
  return "zarnu-updater-" + formatted(when, "%Y-%m-%d-%H%M%S") + ".txt";
}

std::string saved_log_text(const SavedLogOrigin& origin, std::string_view log,
                           std::string_view line_end) {
  const std::string header =
      "Programm: zarnu-updater " + origin.program_version + "\nFirmware: " + origin.firmware +
      "\nSystem: " + text::to_valid_utf8(origin.system) +
      "\nGespeichert: " + formatted(origin.saved, "%d.%m.%Y %H:%M:%S") + "\n\n";
  return with_line_ends(header, line_end) + with_line_ends(log, line_end);
}

}  // namespace zarnu
