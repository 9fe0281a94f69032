// What saving a document for the user needs from the system: the user's documents folder, the
// line end of the system's text files, the system's name, the local time, and writing the file.
// Paths cross this interface as UTF-8 text.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zarnu {

// The folder the system offers the user for documents ("Dokumente"); none where it is missing.
std::optional<std::string> documents_folder();

// "\r\n" on Windows, "\n" elsewhere.
std::string_view text_line_end();

// The name and version of the running system, for a support desk.
std::string system_name();

std::tm local_time(std::time_t when);

// Writes content to target whole or not at all: beside it under a fresh name, then moved over
// it. A target the user may not write (read-only) is refused rather than replaced. Throws
// std::runtime_error with a German text that names the path and the reason.
void save_user_file(std::string_view target, std::string_view content);

}  // namespace zarnu
