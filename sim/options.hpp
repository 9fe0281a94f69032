#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarnu::sim {

struct Options {
  std::filesystem::path ports_file;
  std::optional<std::filesystem::path> dump_file;
  std::optional<std::filesystem::path> link_dir;  // default: a private temporary directory
  bool start_in_loader = false;                   // blank application area, loader port only
  std::uint32_t boot_protected_kb = 8;
  // The ports' link names in the link directory and their descriptions; none: the watch's own,
  // and the loader under the application's name, as Linux gives it.
  std::optional<std::string> app_name, app_description, loader_name, loader_description;
  bool exit_with_parent = false;
  // Faults
  bool corrupt_write = false;
  std::optional<std::uint64_t> silent_after;
  bool no_extensions = false;
  std::uint32_t reply_delay_ms = 0;
  // Timing of a real host and loader: the loader's port comes this long after the touch
  // (none: at once, as the host enumerates it), and its loader drops what it receives for this
  // long after its port appeared.
  std::optional<std::uint32_t> loader_delay_ms;
  std::uint32_t deaf_ms = 0;
  // Another device that takes a port name this long after the touch.
  std::optional<std::uint32_t> other_device_after_ms;
  std::optional<std::string> other_device_name;  // none: the watch's own port's
  std::string other_device_description = "Feather M0 (UF2)";
  std::optional<std::filesystem::path> other_device_dump;
  // A slow chip erase and slow page writes (the X and Y commands): their replies come this much
  // later still.
  std::uint32_t erase_delay_ms = 0;
  std::uint32_t write_delay_ms = 0;
  bool help = false;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts "--name VALUE" and "--name=VALUE". Throws UsageError.
Options parse_options(std::span<const std::string_view> arguments);

extern const char kUsage[];

}  // namespace zarnu::sim
