// Turns the flash tool's percentage lines into values of the progress bar.
#pragma once

#include <optional>
#include <string_view>

namespace zarnu {

// For a line that holds "%" and whose last word before the first "%" is a decimal integer p
// (a sign allowed): 70 + p * 0.25, so 0 % to 100 % fill the bar's last quarter but five.
// Not clamped. Any other line gives none.
std::optional<double> flash_progress(std::string_view line);

}  // namespace zarnu
