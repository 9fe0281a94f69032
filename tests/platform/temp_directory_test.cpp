#include "platform/temp_directory.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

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

}  // namespace

}  // namespace zarnu
