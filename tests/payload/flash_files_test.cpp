// The check of the update's files at the press of the start button: only what the program
// carries reaches the tool, whatever was put in its place since start-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>

#include "payload/base64.hpp"
#include "payload/carried_files.hpp"
#include "platform/system_platform.hpp"
#include "platform/unique_fd.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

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
        files_({firmware_text_, tool_text_, hash_of(kFirmware), hash_of(kTool)},
               {[] { return std::nullopt; }, [this](auto&) { return temp_.path(); },
                [this] { return temp_.path(); }}) {}

  fs::path private_dir() const {
    return temp_.path() / ("zarnu-updater-" + std::to_string(::geteuid()));
  }

  // As start-up leaves them.
  void extract() {
    std::ostringstream out;
    files_.finish_extraction(out);
  }

  ToolFiles prepare() { return files_.prepare(std::nullopt, std::nullopt); }

  // What a tool started with the paths' inheritance finds at path.
  static std::string as_the_tool_reads(const ToolFiles& paths, const std::string& path) {
    return tool_output(paths, {"/bin/cat", path});
  }
  static std::string tool_output(const ToolFiles& paths, const std::vector<std::string>& argv) {
    std::string output;
    ToolLimits limits{std::chrono::seconds(30)};
    limits.inherited = paths.inherited;
    SystemToolRunner().run(
        argv, [&](std::string_view chunk) { output += chunk; }, limits);
    return output;
  }

  std::string missing_text() {
    try {
      prepare();
      return "";
    } catch (const FlashFileMissing& e) {
      return e.what();
    }
  }

  test_support::TempDir temp_{"flash-files"};
  std::string firmware_text_, tool_text_;
  CarriedFiles files_;
};

TEST_F(FlashFilesCheck, ForeignContentIsWrittenAnewBeforeUse) {
  extract();
  // Another build of the program, started by the same user, wrote its own image; a tool of the
  // same size but other bytes, or without the right to run it, counts as foreign as well.
  write_file(private_dir() / kFirmwareFileName, "their image");
  write_file(private_dir() / kBossacFileName, std::string(kTool.size(), 'x'));
  fs::permissions(private_dir() / kBossacFileName, fs::perms::owner_all);

  const ToolFiles paths = prepare();
  EXPECT_EQ(as_the_tool_reads(paths, paths.firmware), kFirmware);
  EXPECT_EQ(tool_output(paths, {paths.bossac}), "our tool\n");
  EXPECT_EQ(read_file(private_dir() / kFirmwareFileName), kFirmware);
  EXPECT_EQ(read_file(private_dir() / kBossacFileName), kTool);
}

TEST_F(FlashFilesCheck, WhatWasCheckedIsWhatTheToolGets) {
  extract();
  const ToolFiles paths = prepare();
  // After the check, the names are made to point elsewhere: the directory moved away and another
  // put in its place, with a tool of somebody else's.
  fs::rename(private_dir(), temp_.path() / "moved");
  fs::create_directories(private_dir());
  write_file(private_dir() / kFirmwareFileName, "their image");
  write_file(private_dir() / kBossacFileName, "#!/bin/sh\necho their tool\n");
  fs::permissions(private_dir() / kBossacFileName, fs::perms::owner_all);

  EXPECT_EQ(as_the_tool_reads(paths, paths.firmware), kFirmware);
  EXPECT_EQ(tool_output(paths, {paths.bossac}), "our tool\n");
}

// A kept file may have a second name elsewhere: bytes written through it after the press never
// reach the tool, which reads a sealed copy of what was checked.
TEST_F(FlashFilesCheck, WritesThroughAHardLinkAfterThePressDoNotReachTheTool) {
  extract();
  const fs::path link = temp_.path() / "elsewhere.bin";
  fs::create_hard_link(private_dir() / kFirmwareFileName, link);
  const ToolFiles paths = prepare();
  {
    std::fstream through(link, std::ios::binary | std::ios::in | std::ios::out);
    through.write("EVIL", 4);
  }
  ASSERT_EQ(read_file(private_dir() / kFirmwareFileName).substr(0, 4), "EVIL");
  EXPECT_EQ(as_the_tool_reads(paths, paths.firmware), kFirmware);
}

// Waits for the next open of a file that opens watches and lets it go on after before(); false
// when none comes.
bool allow_next_open(int opens, const std::function<void()>& before) {
  pollfd ready{opens, POLLIN, 0};
  fanotify_event_metadata event{};
  if (::poll(&ready, 1, 30000) != 1 || ::read(opens, &event, sizeof event) != sizeof event) {
    return false;
  }
  const UniqueFd opened(event.fd);
  before();
  const fanotify_response allow{event.fd, FAN_ALLOW};
  return ::write(opens, &allow, sizeof allow) == sizeof allow;
}

// Bytes written into the firmware between its check and its copy never reach the tool: the copy
// is checked as well. Each open of the file waits for the test's leave (fanotify), so the bytes
// change exactly there: the first open is the check's, the second the copy's.
TEST_F(FlashFilesCheck, BytesChangedBetweenTheCheckAndTheCopyRefuseTheFlash) {
  extract();
  const fs::path firmware = private_dir() / kFirmwareFileName;
  const UniqueFd writer(::open(firmware.c_str(), O_WRONLY | O_CLOEXEC));
  UniqueFd opens(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY));
  if (!opens.valid() ||
      ::fanotify_mark(opens.get(), FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, firmware.c_str()) != 0) {
    GTEST_SKIP() << "no fanotify permission events here: " << std::strerror(errno);
  }
  std::future<std::string> pressed = std::async(std::launch::async, [&] { return missing_text(); });
  const auto write_other_bytes = [&] {
    const std::string other(kFirmware.size(), 'x');
    EXPECT_EQ(::pwrite(writer.get(), other.data(), other.size(), 0),
              static_cast<ssize_t>(other.size()));
  };
  EXPECT_TRUE(allow_next_open(opens.get(), [] {}) &&
              allow_next_open(opens.get(), write_other_bytes))
      << "the check and the copy did not each open the file";
  opens.reset();  // lets any open still waiting go on
  EXPECT_EQ(pressed.get(), "Firmware nicht gefunden!");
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
  extract();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(private_dir(), fs::perms::owner_all);
    for (const char* name : {kFirmwareFileName, kBossacFileName})
      fs::remove_all(private_dir() / name);
    prepare();  // as start-up left them
    c.spoil(private_dir());
    EXPECT_EQ(missing_text(), c.text);
  }
}

TEST(FlashFilesNotCarried, AreUsedAsStartUpFoundThem) {
  CarriedFiles files({},
                     {[] { return std::nullopt; }, [](auto&) { return fs::path("/nonexistent"); },
                      [] { return fs::path("/nonexistent"); }});
  const ToolFiles paths = files.prepare("/opt/fw.bin", "/opt/bossac.exe");
  EXPECT_EQ(paths.firmware, "/opt/fw.bin");
  EXPECT_EQ(paths.bossac, "/opt/bossac.exe");
  EXPECT_TRUE(paths.inherited.empty());
  EXPECT_THROW(files.prepare("/opt/fw.bin", std::nullopt), FlashFileMissing);
}

}  // namespace

}  // namespace zarnu
