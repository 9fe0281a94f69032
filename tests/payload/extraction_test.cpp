#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "payload/base64.hpp"
#include "payload/carried_files.hpp"
#include "platform/files.hpp"
#include "platform/temp_directory.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/files.hpp"
#include "tests/support/runtime_directory_cases.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

constexpr std::string_view kFirmware = "\x00\x80\x00\x20 vector table\xff"sv;
constexpr std::string_view kTool = "#!/bin/sh\necho bossac\n";
const std::string kFailure = "Fehler beim Extrahieren: ";

using test_support::read_file;

void write_file(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// As the build records it; a text that does not decode has no hash to speak of.
ContentHash hash_of_text(std::string_view base64_text) {
  return hash_of(base64::decode(base64_text).value_or(""));
}

std::string extracted(std::string_view what, std::size_t bytes) {
  return std::string(what) + " extrahiert: " + std::to_string(bytes) + " Bytes\n";
}

ino_t inode_of(const fs::path& file) {
  struct stat info {};
  return lstat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

class Extraction : public ::testing::Test {
 protected:
  void SetUp() override {
    root = temp_.path();
    system_temp = root / "tmp";
    program_dir = root / "program";
    private_dir = system_temp / ("zarnu-updater-" + std::to_string(geteuid()));
    fs::create_directories(system_temp);
    fs::create_directories(program_dir);
  }

  static Payloads texts(std::string_view firmware_base64, std::string_view bossac_base64) {
    return {firmware_base64, bossac_base64, hash_of_text(firmware_base64),
            hash_of_text(bossac_base64)};
  }
  PayloadPlaces places() {
    return {[&] { return runtime_dir; }, [&](std::vector<std::string>&) { return system_temp; },
            [&] { return program_dir; }};
  }

  // A start of the program: the component made, then asked for its lines.
  ExtractedFiles run(std::string_view firmware_base64, std::string_view bossac_base64) {
    CarriedFiles carried(texts(firmware_base64, bossac_base64), places());
    std::ostringstream out;
    ExtractedFiles files = carried.finish_extraction(out);
    output = out.str();
    return files;
  }

  test_support::TempDir temp_{"payload-test"};
  fs::path root, system_temp, program_dir, private_dir;
  std::optional<fs::path> runtime_dir;
  std::string output;
  const std::string firmware_base64 = base64::encode(kFirmware);
  const std::string tool_base64 = base64::encode(kTool);
};

TEST_F(Extraction, WritesBothPayloadsIntoThePrivateDirectory) {
  const ExtractedFiles files = run(firmware_base64, tool_base64);

  EXPECT_EQ(files.firmware_file, (private_dir / "firmware.bin").string());
  EXPECT_EQ(files.bossac_path, (private_dir / "bossac.exe").string());
  EXPECT_EQ(read_file(private_dir / "firmware.bin"), kFirmware);
  EXPECT_EQ(read_file(private_dir / "bossac.exe"), kTool);
  EXPECT_EQ(output, extracted("Firmware", kFirmware.size()) + extracted("Bossac", kTool.size()));
  EXPECT_EQ(fs::status(private_dir).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(private_dir / "bossac.exe").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(private_dir / "firmware.bin").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Extraction, OverwritesThePreviousRun) {
  run(base64::encode("an older image"), tool_base64);
  const ExtractedFiles files = run(firmware_base64, tool_base64);

  EXPECT_EQ(read_file(*files.firmware_file), kFirmware);
  EXPECT_EQ(std::distance(fs::directory_iterator(private_dir), {}), 2) << "no temporaries left";
}

TEST_F(Extraction, EmptyFirmwareWritesOnlyTheTool) {
  const ExtractedFiles files = run("", tool_base64);

  EXPECT_EQ(files.firmware_file, std::nullopt);
  EXPECT_FALSE(fs::exists(private_dir / "firmware.bin"));
  EXPECT_EQ(files.bossac_path, (private_dir / "bossac.exe").string());
  EXPECT_EQ(output, extracted("Bossac", kTool.size()));
}

TEST_F(Extraction, FirmwareThatDoesNotDecodeStopsBeforeTheTool) {
  const ExtractedFiles files = run("Zm9v!A==", tool_base64);

  EXPECT_EQ(files.firmware_file, std::nullopt);
  EXPECT_EQ(files.bossac_path, std::nullopt);
  EXPECT_FALSE(fs::exists(private_dir / "bossac.exe"));
  EXPECT_EQ(output.rfind(kFailure, 0), 0u) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST_F(Extraction, EmptyToolFallsBackToTheOneBesideTheProgram) {
  for (const bool beside : {false, true}) {
    if (beside) write_file(program_dir / "bossac.exe", kTool);
    const ExtractedFiles files = run(firmware_base64, "");

    EXPECT_EQ(files.bossac_path,
              beside ? std::optional((program_dir / "bossac.exe").string()) : std::nullopt);
    EXPECT_FALSE(fs::exists(private_dir / "bossac.exe")) << "used where it lies, not copied";
    EXPECT_EQ(files.firmware_file, (private_dir / "firmware.bin").string());
    EXPECT_EQ(output, extracted("Firmware", kFirmware.size()));
  }
}

// A program directory that cannot be looked into holds no tool: no failure in the system's words.
TEST_F(Extraction, NoToolBesideAProgramDirectoryThatCannotBeLookedInto) {
  program_dir = root / std::string(300, 'x');  // a name longer than the system allows
  const ExtractedFiles files = run(firmware_base64, "");
  EXPECT_EQ(files.bossac_path, std::nullopt);
  EXPECT_EQ(files.failure, std::nullopt);
  EXPECT_EQ(output, extracted("Firmware", kFirmware.size()));
}

TEST_F(Extraction, TargetThatCannotBeReplacedIsUsedOnlyWithTheSameContent) {
  const auto executable = [](const fs::path& t) { fs::permissions(t, fs::perms::owner_all); };
  const struct {
    const char* what;
    const char* name;
    std::function<void(const fs::path& target)> plant;
    bool disk_full;
    bool used;
  } cases[] = {
      {"a directory in its place", "firmware.bin",
       [](const fs::path& t) { fs::create_directories(t / "x"); }, false, false},
      {"the same content, the write fails", "firmware.bin",
       [](const fs::path& t) { write_file(t, kFirmware); }, true, true},
      {"other content, the write fails", "firmware.bin",
       [](const fs::path& t) { write_file(t, "stale"); }, true, false},
      {"the same tool, the write fails", "bossac.exe",
       [&](const fs::path& t) {
         write_file(t, kTool);
         executable(t);
       },
       true, true},
      {"the same tool without its execute bit, the write fails", "bossac.exe",
       [](const fs::path& t) { write_file(t, kTool); }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(private_dir);
    c.plant(private_temp_directory(system_temp) / c.name);
    const bool tool = c.name == "bossac.exe"sv;
    const std::string firmware = tool ? "" : firmware_base64;
    const std::string bossac = tool ? tool_base64 : "";

    ExtractedFiles files;
    if (c.disk_full) {
      test_support::FileSizeLimit limit;
      files = run(firmware, bossac);
    } else {
      files = run(firmware, bossac);
    }

    const std::optional<std::string> path = tool ? files.bossac_path : files.firmware_file;
    if (c.used) {
      EXPECT_EQ(path, (private_dir / c.name).string());
      EXPECT_EQ(output,
                tool ? extracted("Bossac", kTool.size()) : extracted("Firmware", kFirmware.size()));
    } else {
      EXPECT_EQ(path, std::nullopt);
      EXPECT_EQ(output.rfind(kFailure, 0), 0u) << output;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(private_dir), {}), 1) << "nothing half-written";
  }
}

TEST_F(Extraction, FailureToReplaceTheFirmwareSkipsTheTool) {
  fs::create_directories(private_temp_directory(system_temp) / "firmware.bin" / "x");

  const ExtractedFiles files = run(firmware_base64, tool_base64);

  EXPECT_EQ(files.bossac_path, std::nullopt);
  EXPECT_FALSE(fs::exists(private_dir / "bossac.exe"));
}

TEST_F(Extraction, LinkAtTheTargetIsReplacedNotFollowed) {
  const fs::path victim = root / "victim";
  write_file(victim, "somebody's file");
  fs::create_symlink(victim, private_temp_directory(system_temp) / "firmware.bin");
  fs::create_symlink(victim, private_dir / "bossac.exe");

  const ExtractedFiles files = run(firmware_base64, tool_base64);

  EXPECT_EQ(read_file(victim), "somebody's file");
  for (const char* name : {"firmware.bin", "bossac.exe"}) {
    EXPECT_FALSE(fs::is_symlink(private_dir / name)) << name;
  }
  EXPECT_EQ(read_file(*files.firmware_file), kFirmware);
  EXPECT_EQ(read_file(*files.bossac_path), kTool);
}

// Another user (or a link) in the usual place must not block the update: the files go into a
// fresh directory of the user's own beside it, and a line says where.
TEST_F(Extraction, PlantedPrivateDirectoryIsPassedOverForAFreshOne) {
  const fs::path elsewhere = root / "elsewhere";
  const struct {
    const char* what;
    std::function<void()> plant;
    const char* refusal;
    bool needs_root;
  } cases[] = {
      {"a link to a directory of the user",
       [&] {
         fs::create_directory(elsewhere);
         fs::permissions(elsewhere, fs::perms::owner_all);
         fs::create_directory_symlink(elsewhere, private_dir);
       },
       " ist ein Link", false},
      {"open to others",
       [&] {
         fs::create_directory(private_dir);
         fs::permissions(private_dir, fs::perms::all);
       },
       " ist für andere Benutzer zugänglich", false},
      {"owned by another user",
       [&] {
         fs::create_directory(private_dir);
         fs::permissions(private_dir, fs::perms::owner_all);
         ASSERT_EQ(chown(private_dir.c_str(), 65534, 65534), 0);
       },
       " gehört einem anderen Benutzer", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && geteuid() != 0) continue;  // only root can give a directory away
    fs::remove_all(private_dir);
    fs::remove_all(elsewhere);
    c.plant();

    const ExtractedFiles files = run(firmware_base64, tool_base64);

    ASSERT_TRUE(files.firmware_file && files.bossac_path) << output;
    const fs::path fresh = fs::path(*files.firmware_file).parent_path();
    EXPECT_TRUE(fresh.filename().string().starts_with(private_dir.filename().string() + "-"));
    EXPECT_EQ(fresh.parent_path(), system_temp);
    EXPECT_EQ(fs::symlink_status(fresh).permissions(), fs::perms::owner_all);
    EXPECT_EQ(read_file(*files.firmware_file), kFirmware);
    EXPECT_EQ(output, "Privates Verzeichnis: " + private_dir.string() + c.refusal +
                          "; die Dateien kommen nach " + fresh.string() + "\n" +
                          extracted("Firmware", kFirmware.size()) +
                          extracted("Bossac", kTool.size()));
    EXPECT_TRUE(fs::is_empty(private_dir)) << "nothing written into it";
    fs::remove_all(fresh);
  }
}

// Where the user has a runtime directory of his own, the files go there; one that is not his
// is passed over.
TEST_F(Extraction, TheUsersOwnRuntimeDirectoryIsTakenFirst) {
  const fs::path runtime = root / "run";
  fs::create_directory(runtime);
  for (const test_support::RuntimeDirectoryCase& c : test_support::kRuntimeDirectoryCases) {
    SCOPED_TRACE(c.what);
    fs::permissions(runtime, c.mode);
    runtime_dir = runtime;
    const ExtractedFiles files = run(firmware_base64, tool_base64);
    const fs::path dir = c.taken ? runtime / "zarnu-updater" : private_dir;
    EXPECT_EQ(files.firmware_file, (dir / "firmware.bin").string());
    EXPECT_EQ(output, extracted("Firmware", kFirmware.size()) + extracted("Bossac", kTool.size()));
  }
}

TEST_F(Extraction, TheFailureIsKeptForTheTextAtThePress) {
  const ExtractedFiles files = run("Zm9v!A==", tool_base64);
  EXPECT_EQ(files.failure, "Firmware: ungültiger Base64-Text");
  EXPECT_EQ(run(firmware_base64, tool_base64).failure, std::nullopt);
}

// A file the program wrote at an earlier start is used as it lies; anything else at the target
// is written anew. Either way the start reports the same lines.
TEST_F(Extraction, OnlyAnUntouchedEarlierFileIsKept) {
  const std::string other_image(kFirmware.size(), 'x');
  const struct {
    const char* what;
    const char* name;
    std::function<void(const fs::path& target)> change;
    bool kept;
  } cases[] = {
      {"untouched firmware", "firmware.bin", [](const fs::path&) {}, true},
      {"untouched tool", "bossac.exe", [](const fs::path&) {}, true},
      {"a changed byte", "bossac.exe",
       [](const fs::path& t) {
         std::fstream file(t, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(3);
         file.put('?');
       },
       false},
      {"another image of the same size", "firmware.bin",
       [&](const fs::path& t) {
         write_file(t, other_image);
         fs::permissions(t, fs::perms::owner_read | fs::perms::owner_write);
       },
       false},
      {"a byte more", "firmware.bin",
       [](const fs::path& t) { std::ofstream(t, std::ios::binary | std::ios::app) << 'x'; }, false},
      {"readable by others", "firmware.bin",
       [](const fs::path& t) {
         fs::permissions(t, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
       },
       false},
      {"the tool without its execute bit", "bossac.exe",
       [](const fs::path& t) {
         fs::permissions(t, fs::perms::owner_exec, fs::perm_options::remove);
       },
       false},
      {"a link to a copy of it", "bossac.exe",
       [](const fs::path& t) {
         fs::copy_file(t, t.string() + ".copy");
         fs::remove(t);
         fs::create_symlink(t.string() + ".copy", t);
       },
       false},
  };
  const std::string lines =
      extracted("Firmware", kFirmware.size()) + extracted("Bossac", kTool.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(private_dir);
    run(firmware_base64, tool_base64);
    const fs::path target = private_dir / c.name;
    c.change(target);
    const ino_t before = inode_of(target);

    const ExtractedFiles files = run(firmware_base64, tool_base64);

    EXPECT_EQ(output, lines);
    EXPECT_EQ(inode_of(target) == before, c.kept);
    EXPECT_EQ(read_file(*files.firmware_file), kFirmware);
    EXPECT_EQ(read_file(*files.bossac_path), kTool);
    EXPECT_EQ(fs::symlink_status(*files.bossac_path).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::symlink_status(*files.firmware_file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(Extraction, AnotherUsersFileIsWrittenAnew) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  run(firmware_base64, tool_base64);
  ASSERT_EQ(lchown((private_dir / "bossac.exe").c_str(), 65534, 65534), 0);

  run(firmware_base64, tool_base64);

  struct stat info {};
  ASSERT_EQ(lstat((private_dir / "bossac.exe").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
}

// As when the program ends before its window: what the last start left stays, nothing new is
// put in place and nothing half-written stays behind.
TEST_F(Extraction, DroppedUnfinishedItPutsNothingInPlace) {
  for (const bool earlier_start : {false, true}) {
    SCOPED_TRACE(earlier_start ? "after an earlier start" : "first start");
    fs::remove_all(private_dir);
    if (earlier_start) run(base64::encode("an older image"), base64::encode("an older tool"));

    { CarriedFiles carried(texts(firmware_base64, tool_base64), places()); }

    if (earlier_start) {
      EXPECT_EQ(read_file(private_dir / "firmware.bin"), "an older image");
      EXPECT_EQ(read_file(private_dir / "bossac.exe"), "an older tool");
      EXPECT_EQ(std::distance(fs::directory_iterator(private_dir), {}), 2);
    } else {
      EXPECT_TRUE(!fs::exists(private_dir) || fs::is_empty(private_dir));
    }
  }
}

}  // namespace

}  // namespace zarnu
