// Where the payloads are written: the user's own directory inside the system's temp directory.
// Failures throw std::system_error or std::runtime_error with a text that names the path.
#pragma once

#include <filesystem>

// The system's directory for temporary files.
std::filesystem::path system_temp_directory();

// A directory inside system_temp that belongs to the current user alone, created if missing.
// One that already exists is used only if it is a real directory (not a link), owned by the user
// and closed to everybody else; anything else is refused, since another user could have planted
// it to read or swap what is written into it.
std::filesystem::path private_temp_directory(const std::filesystem::path& system_temp);
