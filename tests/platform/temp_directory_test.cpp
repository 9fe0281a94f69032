#include "platform/temp_directory.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

// An empty TMPDIR counts as unset; one that names no directory is passed over with a line.
TEST(SystemTempDirectory, TakesTmpdirOnlyWhereItNamesADirectory) {
  const test_support::TempDir dir("tmpdir");
  test_support::write_file(dir.path() / "a file", "");
  const struct {
    const char* what;
    std::string tmpdir;
    fs::path expected;
    std::vector<std::string> notes;
  } cases[] = {
      {"a directory", dir.path().string(), dir.path(), {}},
      {"empty", "", "/tmp", {}},
      {"a file",
       (dir.path() / "a file").string(),
       "/tmp",
       {"TMPDIR=" + (dir.path() / "a file").string() +
        " ist kein nutzbares Verzeichnis, es gilt /tmp"}},
      {"missing",
       (dir.path() / "gone").string(),
       "/tmp",
       {"TMPDIR=" + (dir.path() / "gone").string() +
        " ist kein nutzbares Verzeichnis, es gilt /tmp"}},
  };
  for (const char* other : {"TMP", "TEMP", "TEMPDIR"}) unsetenv(other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::vector<std::string> notes;
    EXPECT_EQ(system_temp_directory(notes), c.expected);
    EXPECT_EQ(notes, c.notes);
  }
  unsetenv("TMPDIR");
}

// Where somebody else holds the usual name, each start takes the private directory beside it that
// an earlier one made, and never a look-alike that is not the user's alone.
TEST(PrivateDirectory, TakesItsOwnEarlierDirectoryBesideATakenName) {
  const test_support::TempDir temp("private-dir");
  const fs::path usual = temp.path() / ("zarnu-updater-" + std::to_string(::geteuid()));
  fs::create_directory(usual);
  fs::permissions(usual, fs::perms::all);
  const fs::path elsewhere = temp.path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all);
  // Named so that they come first.
  const fs::path link = usual.string() + "-000000";
  fs::create_directory_symlink(elsewhere, link);
  const fs::path open = usual.string() + "-000001";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  const fs::path group = usual.string() + "-000002";
  fs::create_directory(group);
  fs::permissions(group, fs::perms::owner_all | fs::perms::group_all);

  const PrivateDirectory first = private_directory(std::nullopt, temp.path());
  EXPECT_TRUE(first.path.string().starts_with(usual.string() + "-")) << first.path;
  for (const fs::path& lookalike : {link, open, group}) EXPECT_NE(first.path, lookalike);
  EXPECT_EQ(fs::symlink_status(first.path).permissions(), fs::perms::owner_all);
  EXPECT_EQ(private_directory(std::nullopt, temp.path()).path, first.path);
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), {}), 6);
}

}  // namespace

}  // namespace zarnu
