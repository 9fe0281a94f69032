#include "sim/cdc_line_state.hpp"

#include <algorithm>

namespace zarnu::sim {

void CdcLineState::set_line_coding(std::span<const std::uint8_t> coding) {
  // A short data stage leaves the fields it does not reach as they were.
  std::copy_n(coding.begin(), std::min(coding.size(), coding_.size()), coding_.begin());
}

std::uint32_t CdcLineState::baud() const {
  return coding_[0] | coding_[1] << 8 | coding_[2] << 16 |
         static_cast<std::uint32_t>(coding_[3]) << 24;
}

}  // namespace zarnu::sim
