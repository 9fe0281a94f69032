// The real ModemManager check against a process table and rules directories made for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/modem_manager_linux.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

class ModemManagerCheckTest : public testing::Test {
 protected:
  void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void process(const std::string& entry, const std::string& comm) {
    write(root_ / "proc" / entry / "comm", comm);
  }
  LinuxModemManagerCheck check() {
    return LinuxModemManagerCheck(root_ / "proc", {root_ / "etc", root_ / "lib"});
  }

  const test_support::TempDir temp_{"modem-manager-test"};
  const fs::path& root_ = temp_.path();
};

TEST_F(ModemManagerCheckTest, FindsTheProcessByItsNameAmongTheNumberedEntries) {
  process("1", "systemd\n");
  process("self", "ModemManager\n");  // not a process of its own
  process("77", "ModemManagerX\n");
  EXPECT_FALSE(check().modem_manager_running());
  process("812", "ModemManager\n");
  EXPECT_TRUE(check().modem_manager_running());
}

TEST_F(ModemManagerCheckTest, RuleCountsWhereUdevWouldReadIt) {
  enum class InEtc { kNothing, kTheRule, kEmptyFile, kLinkToDevNull };
  const struct {
    const char* name;
    InEtc in_etc;
    bool in_lib;
    bool installed;
  } cases[] = {
      {"none", InEtc::kNothing, false, false},
      {"the package's", InEtc::kNothing, true, true},
      {"a copy in /etc", InEtc::kTheRule, false, true},
      {"switched off by a link to /dev/null", InEtc::kLinkToDevNull, true, false},
      {"switched off by an empty file", InEtc::kEmptyFile, true, false},
  };
  const fs::path etc_rule = root_ / "etc" / kPortRuleName;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "etc");
    fs::remove_all(root_ / "lib");
    fs::create_directories(root_ / "etc");
    if (c.in_lib) write(root_ / "lib" / kPortRuleName, "SUBSYSTEM==\"tty\"\n");
    if (c.in_etc == InEtc::kTheRule) write(etc_rule, "SUBSYSTEM==\"tty\"\n");
    if (c.in_etc == InEtc::kEmptyFile) write(etc_rule, "");
    if (c.in_etc == InEtc::kLinkToDevNull) fs::create_symlink("/dev/null", etc_rule);
    EXPECT_EQ(check().port_rule_installed(), c.installed);
  }
}

}  // namespace

}  // namespace zarnu
