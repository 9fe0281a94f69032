/*
 * Checks how a line of flash tool output becomes a value for the progress bar, or none when no
 * whole number stands before its first percent sign.
 */
#include "update/flash_progress.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnu {

namespace {

struct ProgressCase {
  std::string line;
  std::optional<double> value;
};

TEST(FlashProgress, TakesTheLastWordBeforeTheFirstPercentSign) {
  // The tool's 0 to 100 percent maps to 70 to 95, as 70 + percent / 4: 26% gives 70 + 6.5 = 76.5.
  // Numbers outside that range are not clamped, so 250% gives 132.5 and -4% gives 69.
  const std::vector<ProgressCase> cases = {
      {"[==============================] 100% (2664/2664 pages)", 95},
      {"[========                      ] 26% (700/2664 pages)", 76.5},
      {"[=============                 ] 45% (1200/2664 pages)", 81.25},
      {"[                              ] 0% (0/2664 pages)", 70},
      {"[=] 3% (89/2664 pages)", 70.75},
      {"[=] 6% (160/2664 pages)", 71.5},
      {"250% (more than all)", 132.5},
      {"-4%", 69},
      {"+8%", 72},
      {"\t 12 \t% blanks before the sign", 73},
      {"done 50 % of 60%", 82.5},
      {"% at the start", std::nullopt},
      {"ready in 5x%", std::nullopt},
      {"5.5%", std::nullopt},
      {"-%", std::nullopt},
      {"   %", std::nullopt},
      {"Write 170472 bytes to flash (2664 pages)", std::nullopt},
      {"", std::nullopt},
  };
  for (const ProgressCase& c : cases) EXPECT_EQ(flash_progress(c.line), c.value) << c.line;
}

}  // namespace

}  // namespace zarnu
