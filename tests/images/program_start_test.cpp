// The real program, started beside step pictures that would stall it: its window still maps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "huge_png.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

TEST(ProgramStart, WindowMapsBesideAHugePictureAndAFifo) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "updater-beside-pictures";
  fs::copy_file(UPDATER_EXE, program);
  test_support::write_huge_png(dir.path() / "2.png", 20000);
  ASSERT_EQ(mkfifo((dir.path() / "4.png").c_str(), 0600), 0);

  // Generous: the window maps in a fraction of a second; the stall lasted a minute or for ever.
  const test_support::ProgramRun run =
      test_support::run_until_window({program, dir.path(), true, std::chrono::seconds(20)});
  EXPECT_TRUE(run.window_mapped) << describe(run);
}

}  // namespace
