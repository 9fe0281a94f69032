#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/options.hpp"

namespace zarnu::sim {

struct UsbOptions {
  std::filesystem::path gadgetfs = "/dev/gadget";
  std::string controller;  // empty: the only one
  std::optional<std::filesystem::path> dump_file;
  bool start_in_loader = false;
  std::string serial = "QV7-0001";
  std::optional<std::string> app_product, loader_product;
  // The loader connects this long after the watch left the bus.
  std::uint32_t loader_delay_ms = 0;
  // From its first byte on, the loader ignores what it receives for this long.
  std::uint32_t deaf_ms = 0;
  // Unplugged after this many page writes, plugged in again after away_ms.
  std::optional<std::uint64_t> leave_after_writes;
  std::uint32_t away_ms = 2000;
  // At the reset into the loader, keep the watch's own port open until the loader is there,
  // so that the kernel gives the loader another name.
  bool hold_app_port = false;
  bool help = false;
};

// Accepts "--name VALUE" and "--name=VALUE". Throws UsageError.
UsbOptions parse_usb_options(std::span<const std::string_view> arguments);

extern const char kUsbUsage[];

}  // namespace zarnu::sim
