// The package's udev rule against the product strings the program takes for the watch or its
// loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "tests/packaging/udev_rules.hpp"
#include "update/port_match.hpp"

namespace zarnu {

namespace {

std::vector<UdevRule> package_rules() {
  std::ifstream in(UDEV_RULES_FILE);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened also reads as empty text. Going on with no rules would let the
  // checks that expect no match pass.
  if (text.empty()) throw std::runtime_error("cannot read " UDEV_RULES_FILE);
  return parse_udev_rules(text);
}

// A CDC-ACM port as the kernel shows it: the tty, the USB interface, the USB device.
std::vector<UdevNode> usb_serial_port(const std::string& product) {
  // The order matters: the first node is the device of the event and its parents follow. Only the
  // last one carries the product.
  return {{"tty", {{"dev", "166:0"}}},
          {"usb", {{"bInterfaceClass", "02"}}},
          {"usb", {{"product", product}, {"idVendor", "2341"}}}};
}

// Asks the program's own matcher, so the rule is compared with the code itself and not with a
// copied list. Either word pair is enough.
bool program_takes(const std::string& product) {
  return description_matches(product, {"arduino", "zero"}) ||
         description_matches(product, {"arduino", "bossa"});
}

// Reduces an outcome to one answer. The two effects must come together, and a rule that gives just
// one of them fails here, whatever the caller expects.
bool rule_takes(const UdevOutcome& outcome) {
  const auto ignore = outcome.env.find("ID_MM_DEVICE_IGNORE");
  const bool ignored = ignore != outcome.env.end() && ignore->second == "1";
  EXPECT_EQ(ignored, outcome.tags.contains("uaccess")) << "both or neither";
  return ignored;
}

// Every upper/lower case spelling of word.
std::vector<std::string> case_spellings(const std::string& word) {
  std::vector<std::string> spellings;
  // Bit i of mask raises letter i, so "zero" has 16 spellings and mask 5 gives "ZeRo". The word
  // must be lower-case ASCII and shorter than the bits of unsigned.
  for (unsigned mask = 0; mask < (1u << word.size()); ++mask) {
    std::string spelling = word;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (mask & (1u << i)) spelling[i] = static_cast<char>(spelling[i] - 'a' + 'A');
    }
    spellings.push_back(spelling);
  }
  return spellings;
}

// No expected answers are listed, since both sides are computed. A new product string needs only
// its own entry.
TEST(UdevRule, TakesExactlyThePortsTheProgramTakes) {
  const auto rules = package_rules();
  const std::vector<std::string> products = {"QV7 Zero Watch",
                                             "QV7 BOSSA Loader",
                                             "Arduino Zero",
                                             "ARDUINO MKR1000",
                                             "bossac",
                                             "zErO",
                                             "Feather M0",
                                             "USB Serial",
                                             "Zer0",
                                             "Ardu ino",
                                             "BOSS",
                                             "",
                                             "CP2102 USB to UART Bridge Controller"};
  for (const std::string& product : products) {
    SCOPED_TRACE(product);
    EXPECT_EQ(rule_takes(apply_udev_rules(rules, "add", usb_serial_port(product))),
              program_takes(product));
  }
}

TEST(UdevRule, TakesEveryCaseSpellingOfTheWords) {
  const auto rules = package_rules();
  for (const std::string word : {"arduino", "zero", "bossa"}) {
    for (const std::string& spelling : case_spellings(word)) {
      // The padding puts the word inside a longer string, so a pattern that fits only the bare
      // word fails.
      const std::string product = "x " + spelling + " y";
      SCOPED_TRACE(product);
      // A spelling the program itself refuses would make the next check meaningless, so the test
      // stops there.
      ASSERT_TRUE(program_takes(product));
      EXPECT_TRUE(rule_takes(apply_udev_rules(rules, "add", usb_serial_port(product))));
    }
  }
}

TEST(UdevRule, LeavesOtherEventsAndDevicesAlone) {
  const auto rules = package_rules();
  const auto watch = usb_serial_port("QV7 Zero Watch");
  // udevadm trigger sends "change" by default, so the rule has to hold for that action too if it
  // is to reach a port already plugged in.
  EXPECT_TRUE(rule_takes(apply_udev_rules(rules, "change", watch)));
  EXPECT_FALSE(rule_takes(apply_udev_rules(rules, "remove", watch)));
  // The watch's USB device itself and a serial port whose product sits on a non-USB parent.
  EXPECT_FALSE(rule_takes(apply_udev_rules(rules, "add", {watch[2]})));
  EXPECT_FALSE(rule_takes(
      apply_udev_rules(rules, "add", {{"tty", {}}, {"platform", {{"product", "Arduino"}}}})));
}

TEST(UdevRule, IsInstalledUnderTheNameTheProgramLooksFor) {
  EXPECT_EQ(std::filesystem::path(UDEV_RULES_FILE).filename(), kPortRuleName);
}

// The four texts have, in turn, an unquoted value, no comma between two keys, an unknown operator
// and a lower-case key name.
TEST(UdevRulesReader, RefusesWhatUdevWouldNotRead) {
  for (const std::string text : {"SUBSYSTEM==tty", "SUBSYSTEM==\"tty\" TAG+=\"uaccess\"",
                                 "SUBSYSTEM=~\"tty\"", "subsystem==\"tty\""}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parse_udev_rules(text), std::runtime_error);
  }
  // The comment and the blank line vanish, and the continued line joins the one before it, which
  // leaves one rule of two keys.
  const auto rules = parse_udev_rules("# comment\n\nSUBSYSTEM==\"tty\", \\\n  GOTO=\"x\"\n");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].size(), 2u);
  // Parsing accepts a GOTO with no LABEL; the throw comes only when a matching rule tries to jump.
  EXPECT_THROW(apply_udev_rules(rules, "add", {{"tty", {}}}), std::runtime_error) << "no LABEL";
}

}  // namespace

}  // namespace zarnu
