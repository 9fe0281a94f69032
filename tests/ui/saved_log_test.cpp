// The saved log's name and text, without a window.
#include "ui/saved_log.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace zarnu {

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

TEST(SavedLog, TheNameSortsByTimeAndHoldsNoCharacterASystemForbids) {
  EXPECT_EQ(saved_log_file_name(at(2027, 1, 3, 9, 5, 7)), "zarnu-updater-2027-01-03-090507.txt");
  EXPECT_EQ(saved_log_file_name(at(2027, 12, 31, 23, 59, 59)),
            "zarnu-updater-2027-12-31-235959.txt");
}

TEST(SavedLog, HeaderThenTheLogWithTheSystemsLineEnds) {
  const SavedLogOrigin origin{"1.0.0", "KV526", "Windows 10.0 (Build 19045, 64 Bit)",
                              at(2027, 1, 3, 9, 5, 7)};
  const std::string log = "Firmware: KV526\n\n⚠️  WICHTIG: 🔧\nWrite 100% (256/256 pages)\n";
  const struct {
    const char* line_end;
    std::string expected;
  } cases[] = {
      {"\n",
       "Programm: zarnu-updater 1.0.0\nFirmware: KV526\nSystem: Windows 10.0 (Build 19045, 64 "
       "Bit)\nGespeichert: 03.01.2027 09:05:07\n\n" +
           log},
      {"\r\n",
       "Programm: zarnu-updater 1.0.0\r\nFirmware: KV526\r\nSystem: Windows 10.0 (Build 19045, 64 "
       "Bit)\r\nGespeichert: 03.01.2027 09:05:07\r\n\r\nFirmware: KV526\r\n\r\n⚠️  WICHTIG: "
       "🔧\r\nWrite 100% (256/256 pages)\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(saved_log_text(origin, log, c.line_end), c.expected);
  }
}

TEST(SavedLog, ASystemNameThatIsNoUtf8IsRepaired) {
  const SavedLogOrigin origin{"1.0.0", "KV526", "Distro \xff", at(2027, 1, 3, 9, 5, 7)};
  EXPECT_NE(saved_log_text(origin, "", "\n").find("System: Distro \xEF\xBF\xBD\n"),
            std::string::npos);
}

}  // namespace

}  // namespace zarnu
