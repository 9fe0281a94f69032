// The in-memory tree as Tcl's scripts see it, with a real interpreter; the mount point is a real
// directory whose own files must stay hidden.
#include "script_library/memory_filesystem.hpp"

#include <gtest/gtest.h>
#include <tcl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

// Mounts files_ over a real directory that holds a file of its own, with a second real file beside
// the mount. A new interpreter per test keeps variables, channels and mounts from leaking into the
// next one.
class MemoryFilesystemTest : public ::testing::Test {
 protected:
  // Tcl wants this call before any interpreter is created, since it sets up the library itself.
  static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }

  void SetUp() override {
    mount_ = dir_.path() / "mount";
    fs::create_directory(mount_);
    std::ofstream(mount_ / "on-disk.tcl") << "set x disk";
    std::ofstream(dir_.path() / "beside.txt") << "beside";
    interp_ = Tcl_CreateInterp();
    ASSERT_TRUE(mount_in_memory(interp_, mount_.string(), files_));
    // The scripts reach the mount point as $m, so none of them has to contain the temporary path.
    Tcl_SetVar(interp_, "m", mount_.c_str(), TCL_GLOBAL_ONLY);
  }

  // The interpreter goes first; the files and the temporary directory are members and are
  // destroyed only after this.
  void TearDown() override { Tcl_DeleteInterp(interp_); }

  // The script's result, or "error: " and the message.
  std::string eval(const char* script) {
    // The result is copied into a string because the next script run in this interpreter replaces
    // it.
    const int code = Tcl_Eval(interp_, script);
    return (code == TCL_OK ? "" : "error: ") + std::string(Tcl_GetStringResult(interp_));
  }

  // Under a name that no encoding directory on disk has.
  const std::string cyrillic_ = read_file("/usr/share/tcltk/tcl8.6/encoding/cp1251.enc");
  // Must stay below cyrillic_, which it copies: members are initialised in the order of their
  // declaration. The directories lib, lib/sub and encoding are not listed; they follow from the
  // paths.
  const std::vector<MemoryFile> files_{
      {"lib/init.tcl", "set loaded [info script]; expr {6 * 7}"},
      {"lib/text.txt", "0123456789"},
      {"lib/sub/deep.tcl", "return deep"},
      {"top.tcl", "return top"},
      {"encoding/memory-cyrillic.enc", cyrillic_},
  };
  const test_support::TempDir dir_{"memory-fs"};
  fs::path mount_;
  Tcl_Interp* interp_ = nullptr;
};

TEST_F(MemoryFilesystemTest, SourcesAndReadsFilesFromMemory) {
  EXPECT_EQ(eval("source $m/lib/init.tcl"), "42");
  EXPECT_EQ(eval("expr {$loaded eq \"$m/lib/init.tcl\"}"), "1");
  EXPECT_EQ(eval("source $m/lib/sub/deep.tcl"), "deep");
  // Reads 012, jumps to offset 7 for 789, then to four bytes before the end, offset 6 of 10, for
  // the single 6. This covers seeking from the start and from the end.
  EXPECT_EQ(eval("set f [open $m/lib/text.txt]; set a [read $f 3]; seek $f 7; "
                 "set b [read $f]; seek $f -4 end; set c [read $f 1]; close $f; list $a $b $c"),
            "012 789 6");
}

TEST_F(MemoryFilesystemTest, AnswersWhatExistsFromTheFilesAlone) {
  // A directory is readable, not writable and of size 0. The file on disk counts as missing
  // although it really exists, and a path with ".." must lead to the same file as the plain one.
  struct Case {
    const char* path;
    const char* answer;  // exists isfile isdirectory readable writable size
  } cases[] = {
      {"", "1 0 1 1 0 0"},
      {"/lib", "1 0 1 1 0 0"},
      {"/lib/sub", "1 0 1 1 0 0"},
      {"/lib/text.txt", "1 1 0 1 0 10"},
      {"/lib/../top.tcl", "1 1 0 1 0 10"},
      {"/on-disk.tcl", "0 0 0 0 0 -"},
      {"/missing", "0 0 0 0 0 -"},
  };
  for (const Case& c : cases) {
    Tcl_SetVar(interp_, "p", (mount_.string() + c.path).c_str(), TCL_GLOBAL_ONLY);
    // When file size raises an error, catch returns 1 and the last field becomes "-".
    EXPECT_EQ(eval("list [file exists $p] [file isfile $p] [file isdirectory $p] "
                   "[file readable $p] [file writable $p] "
                   "[expr {[catch {file size $p} s] ? {-} : $s}]"),
              c.answer)
        << c.path;
  }
}

TEST_F(MemoryFilesystemTest, GlobsByPatternAndType) {
  EXPECT_EQ(eval("lsort [glob -directory $m -tails *]"), "encoding lib top.tcl");
  EXPECT_EQ(eval("lsort [glob -directory $m -tails -types d *]"), "encoding lib");
  EXPECT_EQ(eval("lsort [glob -directory $m/lib -tails -types f *]"), "init.tcl text.txt");
  EXPECT_EQ(eval("glob -directory $m/lib -tails *.tcl"), "init.tcl");
  EXPECT_EQ(eval("glob -nocomplain -directory $m -types {f w} *"), "");
  EXPECT_EQ(eval("glob -nocomplain -directory $m *.none"), "");
}

TEST_F(MemoryFilesystemTest, RefusesEveryChange) {
  for (const char* script :
       {"open $m/lib/text.txt w", "open $m/lib/text.txt r+", "open $m/lib/new.txt {WRONLY CREAT}",
        "file delete $m/lib/text.txt", "file delete -force $m/lib", "file mkdir $m/lib/new",
        "file rename $m/top.tcl $m/x", "file copy [file dirname $m]/beside.txt $m/lib"}) {
    // Only the refusal is checked, not its wording.
    EXPECT_TRUE(eval(script).starts_with("error: ")) << script;
  }
  EXPECT_EQ(eval("source $m/lib/sub/deep.tcl"), "deep");
  EXPECT_EQ(eval("file size $m/lib/text.txt"), "10");
  EXPECT_EQ(eval("file exists $m/lib/new.txt"), "0");
  // These two ask the system and not Tcl, so they would reveal a change that slipped through to
  // the real directory under the mount.
  EXPECT_FALSE(fs::exists(mount_ / "lib"));
  EXPECT_FALSE(fs::exists(mount_ / "x"));
}

TEST_F(MemoryFilesystemTest, SaysWhyAFileCannotBeOpened) {
  // The map replaces the temporary path by M, which makes the message the same on each run.
  EXPECT_EQ(eval("catch {open $m/missing} e; string map [list $m M] $e"),
            "couldn't open \"M/missing\": no such file or directory");
}

TEST_F(MemoryFilesystemTest, LoadsEncodingsFromMemory) {
  // Tcl has to look the encoding up in the mounted directory. Byte 8A is U+0409 in code page 1251,
  // which is D0 89 in UTF-8.
  EXPECT_EQ(eval("encoding dirs [list $m/encoding]; encoding convertfrom memory-cyrillic \\x8a"),
            "\xD0\x89");  // Љ
}

TEST_F(MemoryFilesystemTest, LeavesPathsOutsideTheMountAlone) {
  EXPECT_EQ(eval("set f [open [file dirname $m]/beside.txt]; read $f"), "beside");
}

TEST(MemoryFilesystem, RefusesARelativeMountPoint) {
  // Needed here again, since the fixture's suite setup does not run for a plain TEST.
  Tcl_FindExecutable(nullptr);
  Tcl_Interp* interp = Tcl_CreateInterp();
  EXPECT_FALSE(mount_in_memory(interp, "relative/dir", {}));
  EXPECT_STREQ(Tcl_GetStringResult(interp), "not an absolute path: \"relative/dir\"");
  Tcl_DeleteInterp(interp);
}

}  // namespace

}  // namespace zarnu
