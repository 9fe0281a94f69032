/*
 * Checks on Windows how files are replaced, read, extracted from base64 payloads and handed to a
 * child program, and how the private temp directory is made. The tests work in temporary
 * directories of their own, and extract() directs an extraction there too. A tool in use is played
 * by an open handle without delete sharing or by a process really running from the file. Such a
 * file cannot be replaced, so the tests check that its bytes stay and whether its path is still
 * offered for use.
 */
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "payload/base64.hpp"
#include "payload/carried_files.hpp"
#include "platform/files.hpp"
#include "platform/path_text.hpp"
#include "platform/program_directory.hpp"
#include "platform/system_platform.hpp"
#include "platform/temp_directory.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"
#include "tests/platform/windows/start_program.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// Content is a function that pushes pieces into a sink. The text is captured by value, so the
// result may outlive the argument.
FileContent bytes(const std::string& text) {
  return [text](const std::function<void(std::string_view)>& sink) { sink(text); };
}

// The empty braces become a default directory_iterator, which is the end of every listing.
std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// A start of the program with these payloads and temp as its temp and program directory.
ExtractedFiles extract(const Payloads& payloads, const fs::path& temp, std::ostream& out) {
  // Both directory callbacks answer with temp, so the extraction stays below the caller's
  // directory.
  CarriedFiles carried(
      payloads, {[] { return std::nullopt; }, [&](auto&) { return temp; }, [&] { return temp; }});
  return carried.finish_extraction(out);
}

// Open without delete sharing, as Windows holds the image of a program that runs.
UniqueHandle hold_open(const fs::path& path) {
  // Sharing only reading makes replacing, renaming or deleting fail while the handle lives, yet
  // lets the file be read and compared. The caller has to keep the returned handle for as long as
  // the file should count as in use.
  return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
}

TEST(WindowsFiles, ReplaceWritesANewFileInTheTargetsPlace) {
  const TempDir dir;
  const fs::path target = dir.path() / L"Größe mit Leerzeichen.bin";
  replace_file(target, bytes("neu"), true);
  EXPECT_EQ(read_file(target), "neu");
  // The target exists this time, so this covers replacing as well as creating. 3 << 20 is 3145728
  // bytes.
  replace_file(target, bytes(std::string(3 << 20, 'z')), true);
  EXPECT_EQ(read_file(target), std::string(3 << 20, 'z'));
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(WindowsFiles, TargetInUseStaysAsItIsAndNothingIsLeftBeside) {
  const TempDir dir;
  const fs::path target = dir.path() / "bossac.exe";
  write_file(target, "alt");
  // Declared after dir, so it is closed before the directory goes.
  const UniqueHandle held = hold_open(target);
  ASSERT_TRUE(held.valid());
  try {
    replace_file(target, bytes("neu"), true);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    // Only the beginning is compared, because the reason after it is the system's.
    EXPECT_TRUE(
        std::string(error.what()).starts_with("kann " + target.string() + " nicht ersetzen: "))
        << error.what();
  }
  EXPECT_EQ(read_file(target), "alt");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(WindowsFiles, ContentThatThrowsLeavesNothingBehind) {
  const TempDir dir;
  const fs::path target = dir.path() / "firmware.bin";
  write_file(target, "alt");
  // Delivers one piece before it throws, so the failure comes in the middle of the content and not
  // before it.
  const FileContent failing = [](const std::function<void(std::string_view)>& sink) {
    sink("halb");
    throw std::runtime_error("kaputt");
  };
  EXPECT_THROW(replace_file(target, failing, false), std::runtime_error);
  EXPECT_EQ(read_file(target), "alt");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(WindowsFiles, ReadRegularFileReadsOnlyAWholeFileOfItsSize) {
  const TempDir dir;
  const fs::path file = dir.path() / "firmware.bin";
  write_file(file, std::string(200000, 'f'));
  // Joins the result and the pieces into one value: the content of a whole read, or nullopt,
  // whatever pieces were delivered before a refusal.
  const auto read = [](const fs::path& path, std::uint64_t size) {
    std::string bytes;
    const bool whole =
        read_regular_file(path, size, [&](std::string_view piece) { bytes += piece; });
    return whole ? std::optional<std::string>(bytes) : std::nullopt;
  };
  EXPECT_EQ(read(file, 200000), std::string(200000, 'f'));
  // One byte less than the file holds: the size has to match exactly, and no shortened content is
  // accepted.
  EXPECT_EQ(read(file, 199999), std::nullopt);
  EXPECT_EQ(read(dir.path(), 0), std::nullopt);
  // NUL is a device name that Windows reserves in every directory. It can be opened although no
  // such file was made, and must be refused even at the expected size 0.
  EXPECT_EQ(read(dir.path() / "NUL", 0), std::nullopt);
  std::optional<OpenFile> opened = open_regular_file(file);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->size, 200000u);
  EXPECT_EQ(read_next(opened->fd.get(), 4), "ffff");
  EXPECT_EQ(read_next(opened->fd.get(), 3), "fff");
  EXPECT_FALSE(open_regular_file(dir.path() / "NUL"));
  EXPECT_FALSE(open_regular_file(dir.path()));

  // Through a descriptor: read from the start, its position left where it was.
  const int fd = open_for_reading(file);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::_lseek(fd, 7, SEEK_SET), 7);
  std::size_t got = 0;
  EXPECT_TRUE(read_regular_file(fd, 200000, [&](std::string_view piece) { got += piece.size(); }));
  // Reading on from position 7 would give 199993 bytes, so the full count shows that the read
  // began at 0.
  EXPECT_EQ(got, 200000u);
  EXPECT_EQ(::_lseek(fd, 0, SEEK_CUR), 7);
  ::_close(fd);
}

// The whole rule at start-up: a tool that cannot be replaced is used only when it already holds
// the payload.
TEST(WindowsFiles, ToolInUseIsUsedOnlyWhenByteEqual) {
  const TempDir dir;
  const std::string tool = "MZ das Werkzeug";
  const std::string tool_text = base64::encode(tool);
  // The same path the extraction arrives at below, since extract() is given the same parent
  // directory.
  const fs::path target = private_temp_directory(dir.path()) / "bossac.exe";
  // The second case has the 15 bytes of the payload's length and differs in the last one, so
  // comparing sizes would not be enough.
  const struct {
    const char* name;
    std::string existing;
    bool used;
  } cases[] = {{"the same bytes", tool, true},
               {"other bytes of the same size", "MZ das Werkzeuk", false},
               {"other bytes", "MZ ein anderes Werkzeug", false},
               {"a shorter file", "MZ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(target, c.existing);
    // Released at the end of each round, which lets the next round write the file again.
    const UniqueHandle held = hold_open(target);
    std::ostringstream out;
    // The firmware payload stays empty, so only the tool is extracted. The hash is that of the
    // decoded bytes, not of the base64 text.
    const ExtractedFiles files = extract({"", tool_text, {}, hash_of(tool)}, dir.path(), out);
    EXPECT_EQ(files.bossac_path.has_value(), c.used) << out.str();
    EXPECT_EQ(out.str().starts_with("Bossac extrahiert: "), c.used) << out.str();
    EXPECT_EQ(read_file(target), c.existing);
  }
}

// A "bossac.exe" still running from an earlier start, as Windows keeps it: not replaceable.
TEST(WindowsFiles, RunningToolIsUsedOnlyWhenByteEqual) {
  const TempDir dir;
  const fs::path target = private_temp_directory(dir.path()) / "bossac.exe";
  const fs::path fake_tool = program_directory() / "fake_tool_windows.exe";
  fs::copy_file(fake_tool, target);
  // A sleep of a minute keeps the process, and with it the lock on its image, alive through both
  // extractions.
  const UniqueHandle process = start_program(target, L"bossac.exe sleep 60000");
  ASSERT_TRUE(process.valid());
  const std::string running = read_file(target);

  std::ostringstream same_out;
  const std::string same_text = base64::encode(running);
  const ExtractedFiles same = extract({"", same_text, {}, hash_of(running)}, dir.path(), same_out);
  std::string other = running;
  // Flips the lowest bit of the last byte: the same size, one byte different.
  other.back() ^= 1;
  std::ostringstream other_out;
  const std::string other_text = base64::encode(other);
  const ExtractedFiles changed =
      extract({"", other_text, {}, hash_of(other)}, dir.path(), other_out);
  ::TerminateProcess(process.get(), 0);
  ::WaitForSingleObject(process.get(), 10000);

  // The checks wait until the process has been ended, so a failing one cannot leave it running and
  // holding the file.
  EXPECT_EQ(same.bossac_path, target.string()) << same_out.str();
  EXPECT_FALSE(changed.bossac_path.has_value()) << other_out.str();
  EXPECT_TRUE(other_out.str().starts_with("Fehler beim Extrahieren: kann ")) << other_out.str();
  EXPECT_EQ(read_file(target), running);
}

// The extracted files' paths travel as UTF-8 text; a user name beyond ASCII must survive that.
TEST(WindowsFiles, PathsBeyondAsciiSurviveTheirTextForm) {
  const TempDir dir;
  // Beyond "ü" and Cyrillic, the last character lies outside the 16-bit range: a surrogate pair in
  // UTF-16, four bytes in UTF-8.
  const fs::path user = dir.path() / L"J\u00fcrgen \u0416\u0435\u043d\u044f \U0001F527";
  fs::create_directory(user);
  std::ostringstream out;
  const std::string firmware_text = base64::encode("fw");
  const ExtractedFiles files = extract({firmware_text, "", hash_of("fw"), {}}, user, out);
  ASSERT_TRUE(files.firmware_file.has_value()) << out.str();
  // The text has to go back through path_from_utf8; a path built from a plain narrow string would
  // be read in the ANSI code page.
  EXPECT_EQ(path_from_utf8(*files.firmware_file), user / "zarnu-updater" / "firmware.bin");
  EXPECT_EQ(read_file(path_from_utf8(*files.firmware_file)), "fw");
}

// The tool is handed the checked files by the path of their open handle; bossac.exe reads its
// arguments in the ANSI code page, which holds "ü" but no Cyrillic.
TEST(WindowsFiles, AnOpenFilesPathReachesAProgramOfTheAnsiCodePage) {
  const TempDir dir;
  const struct {
    const wchar_t* user;
    bool fits_code_page;
  } cases[] = {{L"J\u00fcrgen", true}, {L"\u0416\u0435\u043d\u044f", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.user));
    const fs::path file = dir.path() / c.user / "firmware.bin";
    fs::create_directory(file.parent_path());
    write_file(file, "inhalt");
    const int fd = open_for_reading(file);
    ASSERT_GE(fd, 0);
    // The descriptor passes to file_for_tool through UniqueFd, so it is not closed here. The path
    // below refers into handed, which therefore has to live until the tool has finished.
    const ToolFile handed = file_for_tool(UniqueFd(fd), false, 3);
    const std::string& path = handed.path;
    std::string output;
    const int status = SystemToolRunner().run(
        {(program_directory() / "ansi_cat_windows.exe").string(), path},
        [&](std::string_view chunk) { output += chunk; }, ToolLimits{60s});
    EXPECT_EQ(status, 0);
    // The child opens the file by the argument it received. A path damaged on the way would make
    // it print an error and return 1.
    EXPECT_EQ(output, "inhalt");
    // A name the code page holds is handed on as it is.
    EXPECT_EQ(path_from_utf8(path) == file, c.fits_code_page) << path;
  }
}

// While the tool is to read the checked file, nobody can write it; reading it stays open to all,
// the tool among them.
TEST(WindowsFiles, AFileHandedToTheToolRefusesASecondWriter) {
  const TempDir dir;
  const fs::path file = dir.path() / "firmware.bin";
  write_file(file, "inhalt");
  const int fd = open_for_reading(file);
  ASSERT_GE(fd, 0);
  const ToolFile handed = file_for_tool(UniqueFd(fd), false, 3);
  // The second opener allows every kind of sharing, so a refusal can only come from the handle
  // that is already open.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE writer =
      ::CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  // Taken at once, before another call can overwrite the thread's last error.
  const DWORD error = ::GetLastError();
  const UniqueHandle written(writer);
  EXPECT_FALSE(written.valid());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Sharing all matters here too: an open also fails when it does not allow the access that
  // existing handles have.
  const UniqueHandle reader(
      ::CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(reader.valid());
  EXPECT_EQ(read_file(file), "inhalt");
}

TEST(WindowsDirectories, ProgramAndTempDirectories) {
  EXPECT_TRUE(fs::exists(program_directory() / "platform_windows_tests.exe"));
  std::vector<std::string> notes;
  const fs::path temp = system_temp_directory(notes);
  EXPECT_TRUE(fs::is_directory(temp)) << temp;
  const TempDir dir;
  const fs::path private_dir = private_temp_directory(dir.path());
  EXPECT_EQ(private_dir, dir.path() / "zarnu-updater");
  EXPECT_TRUE(fs::is_directory(private_dir));
  // A second call accepts the directory that the first one made and returns the same path.
  EXPECT_EQ(private_temp_directory(dir.path()), private_dir);
}

TEST(WindowsDirectories, PrivateDirectoryRefusesAFileInItsPlace) {
  const TempDir dir;
  write_file(dir.path() / "zarnu-updater", "");
  EXPECT_THROW(private_temp_directory(dir.path()), std::runtime_error);
}

TEST(WindowsDirectories, PrivateDirectoryRefusesALinkInItsPlace) {
  const TempDir link_dir;
  // A real directory, so the link leads somewhere usable and is refused for being a link, not for
  // a missing target.
  const TempDir elsewhere;
  const fs::path link = link_dir.path() / "zarnu-updater";
  // Wine reports success but makes no link.
  if (!::CreateSymbolicLinkW(
          link.c_str(), elsewhere.path().c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no directory links here";
  }
  try {
    private_temp_directory(link_dir.path());
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with(" ist ein Link")) << error.what();
  }
}

}  // namespace

}  // namespace zarnu
