// The flash tool's command line: erase, write and verify the image, then reset the watch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnu {

// bossac changed its command line after 1.7.0 in two ways that matter here.
enum class BossacConvention {
  // 1.7.0: "-U" takes "true" as a separate word; the flash starts above the 8 KB loader.
  v1_7,
  // 1.8 and later: the value of --usb-port is attached, and the flash starts at 0, so the image
  // needs --offset to leave the loader in place.
  v1_8,
};

// Tells the convention from the tool's "--help" output; none when it names neither.
std::optional<BossacConvention> bossac_convention(std::string_view help_text);

// The whole argument vector, the tool's path first.
std::vector<std::string> flash_arguments(BossacConvention convention, const std::string& bossac,
                                         const std::string& bin_file,
                                         const std::string& bootloader_port);

}  // namespace zarnu
