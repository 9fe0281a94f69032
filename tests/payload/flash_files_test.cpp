// The check of the update's files at the press of the start button: only what the program
// carries reaches the tool, whatever was put in its place since start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "payload/base64.hpp"
#include "payload/extraction.hpp"
#include "payload/payload_flash_files.hpp"
#include "platform/system_platform.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

const std::string kFirmware = std::string("\x00\x80\x00\x20 our image", 14);
const std::string kTool = "#!/bin/sh\necho our tool\n";

class FlashFilesCheck : public ::testing::Test {
 protected:
  FlashFilesCheck()
      : firmware_text_(base64::encode(kFirmware)),
        tool_text_(base64::encode(kTool)),
        files_({firmware_text_, hash_of(kFirmware), [] { return std::nullopt; }},
               {tool_text_, hash_of(kTool), [] { return std::nullopt; }},
               [this] { return temp_.path(); }) {}

  fs::path private_dir() const {
    return temp_.path() / ("zarnu-updater-" + std::to_string(::geteuid()));
  }

  // As start-up leaves them.
  void extract() {
    fs::create_directories(private_dir());
    fs::permissions(private_dir(), fs::perms::owner_all);
    write_payload(private_dir() / kFirmwareFileName, firmware_text_, "Firmware", false);
    write_payload(private_dir() / kBossacFileName, tool_text_, "Bossac", true);
  }

  std::string missing_text() {
    try {
      files_.prepare();
      return "";
    } catch (const FlashFileMissing& e) {
      return e.what();
    }
  }

  test_support::TempDir temp_{"flash-files"};
  std::string firmware_text_, tool_text_;
  PayloadFlashFiles files_;
};

TEST_F(FlashFilesCheck, ForeignContentIsWrittenAnewBeforeUse) {
  extract();
  // Another build of the program, started by the same user, wrote its own image; a tool of the
  // same size but other bytes, or without the right to run it, counts as foreign as well.
  write_file(private_dir() / kFirmwareFileName, "their image");
  write_file(private_dir() / kBossacFileName, std::string(kTool.size(), 'x'));
  fs::permissions(private_dir() / kBossacFileName, fs::perms::owner_all);

  const FlashFilePaths paths = files_.prepare();
  EXPECT_EQ(read_file(paths.firmware), kFirmware);
  EXPECT_EQ(read_file(paths.bossac), kTool);
  EXPECT_EQ(read_file(private_dir() / kFirmwareFileName), kFirmware);
  EXPECT_EQ(read_file(private_dir() / kBossacFileName), kTool);
  EXPECT_EQ(::access(paths.bossac.c_str(), X_OK), 0);
}

TEST_F(FlashFilesCheck, WhatWasCheckedIsWhatTheToolGets) {
  extract();
  const FlashFilePaths paths = files_.prepare();
  // After the check, the names are made to point elsewhere: the directory moved away and another
  // put in its place, with a tool of somebody else's.
  fs::rename(private_dir(), temp_.path() / "moved");
  fs::create_directories(private_dir());
  write_file(private_dir() / kFirmwareFileName, "their image");
  write_file(private_dir() / kBossacFileName, "#!/bin/sh\necho their tool\n");
  fs::permissions(private_dir() / kBossacFileName, fs::perms::owner_all);

  EXPECT_EQ(read_file(paths.firmware), kFirmware);
  std::string output;
  const int status = SystemToolRunner().run(
      {paths.bossac}, [&](std::string_view chunk) { output += chunk; },
      ToolLimits{std::chrono::seconds(30)});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "our tool\n");
}

TEST_F(FlashFilesCheck, RefusesWhereTheFileCannotBeMadeRight) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> spoil;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"the private directory open to others",
       [](const fs::path& dir) { fs::permissions(dir, fs::perms::all); },
       "Firmware nicht gefunden!"},
      {"a directory in the firmware's place",
       [](const fs::path& dir) {
         fs::remove(dir / kFirmwareFileName);
         fs::create_directories(dir / kFirmwareFileName / "inside");
       },
       "Firmware nicht gefunden!"},
      {"a directory in the tool's place",
       [](const fs::path& dir) {
         fs::remove(dir / kBossacFileName);
         fs::create_directories(dir / kBossacFileName / "inside");
       },
       "Flash-Tool nicht gefunden!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(private_dir());
    extract();
    c.spoil(private_dir());
    EXPECT_EQ(missing_text(), c.text);
  }
}

TEST(FlashFilesNotCarried, AreUsedAsStartUpFoundThem) {
  PayloadFlashFiles files({"", {}, [] { return std::optional<std::string>("/opt/fw.bin"); }},
                          {"", {}, [] { return std::optional<std::string>("/opt/bossac.exe"); }},
                          [] { return fs::path("/nonexistent"); });
  const FlashFilePaths paths = files.prepare();
  EXPECT_EQ(paths.firmware, "/opt/fw.bin");
  EXPECT_EQ(paths.bossac, "/opt/bossac.exe");

  PayloadFlashFiles no_tool({"", {}, [] { return std::optional<std::string>("/opt/fw.bin"); }},
                            {"", {}, [] { return std::nullopt; }},
                            [] { return fs::path("/nonexistent"); });
  EXPECT_THROW(no_tool.prepare(), FlashFileMissing);
}

}  // namespace
