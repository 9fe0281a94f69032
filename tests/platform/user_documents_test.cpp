// Where a document for the user goes, and how it is written.
#include "platform/user_documents.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/files.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

// Counts direct entries only; what lies in a subdirectory is not included.
std::size_t entries_in(const fs::path& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(DocumentsFolder, TheUsersDocumentsDirectoryWhereItExistsElseTheHome) {
  // The first case has both folders, so the configured name must win over "Documents". In the last
  // neither exists, and the empty suffix means the home itself.
  const struct {
    const char* name;
    const char* user_dirs;  // nullptr: no user-dirs.dirs
    std::vector<const char*> directories;
    const char* expected;  // below the home
  } cases[] = {
      {"named by xdg-user-dirs",
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       {"Dokumente", "Documents"},
       "/Dokumente"},
      {"named but missing", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", {"Documents"}, "/Documents"},
      {"no user-dirs.dirs", nullptr, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::TempDir home("documents-home");
    fs::create_directory(home.path() / ".config");
    if (c.user_dirs) write_file(home.path() / ".config/user-dirs.dirs", c.user_dirs);
    for (const char* dir : c.directories) fs::create_directory(home.path() / dir);
    const test_support::ScopedEnvironment home_variable("HOME", home.path().string());
    // An empty value counts as unset, so the configuration is looked for in .config below the home
    // made here.
    const test_support::ScopedEnvironment config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(documents_folder(), home.path().string() + c.expected);
  }
}

TEST(SaveUserFile, WritesTheWholeContentAndReplacesALinkInsteadOfFollowingIt) {
  const test_support::TempDir dir("save-user-file");
  const fs::path target = dir.path() / "Protokoll.txt";
  const fs::path elsewhere = dir.path() / "elsewhere";
  write_file(elsewhere, "unberührt");
  fs::create_symlink(elsewhere, target);
  // Multibyte characters and 200000 further bytes make a cut or converted text show up in the
  // comparison.
  const std::string content = "Programm: zarnu-updater\n🔧 Grüße\n" + std::string(200000, 'x');
  save_user_file(target.string(), content);
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(read_file(target), content);
  EXPECT_EQ(read_file(elsewhere), "unberührt");
  // The target and "elsewhere"; a temporary file left over would be a third entry.
  EXPECT_EQ(entries_in(dir.path()), 2u);
}

TEST(SaveUserFile, ATargetThatCannotBeWrittenThrowsAGermanReasonAndLeavesNothingBehind) {
  const struct {
    const char* name;
    // Prepares the obstacle in the fresh directory and returns the path to save to.
    std::function<fs::path(const fs::path&)> target;
    const char* failure;  // after the path
    // True where root fails as well. Permission bits do not hold root back, so those cases are
    // false.
    bool binds_root;
  } cases[] = {
      {"a directory",
       [](const fs::path& dir) {
         fs::create_directory(dir / "Ordner");
         return dir / "Ordner";
       },
       " nicht ersetzen: ist ein Verzeichnis", true},
      {"a missing folder", [](const fs::path& dir) { return dir / "fehlt" / "p.txt"; },
       " nicht schreiben: nicht vorhanden", true},
      {"a read-only file",
       [](const fs::path& dir) {
         // The folder itself stays writable, so a rename over the file would succeed; the refusal
         // has to come from the file's own permissions.
         write_file(dir / "p.txt", "alt");
         fs::permissions(dir / "p.txt", fs::perms::owner_read);
         return dir / "p.txt";
       },
       " nicht schreiben: Zugriff verweigert", false},
      {"a folder closed to writing",
       [](const fs::path& dir) {
         fs::create_directory(dir / "zu");
         // Read and execute leave the folder listable and passable, so what fails is creating a
         // file in it.
         fs::permissions(dir / "zu", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "zu" / "p.txt";
       },
       " nicht schreiben: Zugriff verweigert", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.binds_root && ::geteuid() == 0) continue;  // root writes there all the same
    const test_support::TempDir dir("save-user-file");
    const fs::path target = c.target(dir.path());
    // Counted after the case has made its own files, so a difference later can only come from the
    // save.
    const std::size_t entries = entries_in(dir.path());
    try {
      save_user_file(target.string(), "neu");
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      // The message is "kann ", the path and the case's ending, so both the path and the reason
      // are compared exactly.
      EXPECT_EQ(std::string(e.what()), "kann " + target.string() + c.failure);
    }
    EXPECT_EQ(entries_in(dir.path()), entries);
    // Holds for the read-only file alone: the other targets are a directory or do not exist. Its
    // old text must have survived the failed save.
    if (fs::is_regular_file(target)) {
      EXPECT_EQ(read_file(target), "alt");
    }
  }
}

}  // namespace

}  // namespace zarnu
