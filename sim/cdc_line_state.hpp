#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zarnu::sim {

// The CDC-ACM line settings the host sets with SET_LINE_CODING and SET_CONTROL_LINE_STATE, and
// the firmware's reading of them: the port at 1200 baud with DTR down asks for the loader.
class CdcLineState {
 public:
  using LineCoding = std::array<std::uint8_t, 7>;

  void set_line_coding(std::span<const std::uint8_t> coding);
  void set_control_lines(std::uint16_t value) { control_lines_ = value; }

  // What GET_LINE_CODING answers: the last coding set, 9600 8N1 before that.
  const LineCoding& line_coding() const { return coding_; }
  std::uint32_t baud() const;
  bool dtr() const { return (control_lines_ & 0x1) != 0; }
  // Checked after each of the two requests, as the firmware does: true while the reset is due.
  bool asks_for_loader() const { return baud() == 1200 && !dtr(); }

 private:
  LineCoding coding_{0x80, 0x25, 0, 0, 0, 0, 8};
  std::uint16_t control_lines_ = 0;
};

}  // namespace zarnu::sim
