/*
 * Picks the flash tool's command-line dialect from its help text and builds the matching argument
 * vector, one word per element.
 */
#include "update/flash_arguments.hpp"

namespace zarnu {

std::optional<BossacConvention> bossac_convention(std::string_view help_text) {
  // The help line of 1.8 and later reads "-U, --usb-port[=BOOL]"; 1.7.0 has "--force_usb_port=".
  if (help_text.find("--usb-port[") != std::string_view::npos) return BossacConvention::v1_8;
  if (help_text.find("--force_usb_port") != std::string_view::npos) return BossacConvention::v1_7;
  return std::nullopt;
}

std::vector<std::string> flash_arguments(BossacConvention convention, const std::string& bossac,
                                         const std::string& bin_file,
                                         const std::string& bootloader_port) {
  std::vector<std::string> argv{bossac, "-i", "-d", "--port=" + bootloader_port};
  if (convention == BossacConvention::v1_8) {
    // 0x2000 is 8192, the loader's 8 KB. This convention counts from the start of the flash, so
    // without the offset the image would be written over the loader.
    argv.insert(argv.end(), {"--usb-port=1", "--offset=0x2000"});
  } else {
    argv.insert(argv.end(), {"-U", "true"});
  }
  argv.insert(argv.end(), {"-i", "-e", "-w", "-v", bin_file, "-R"});
  return argv;
}

}  // namespace zarnu
