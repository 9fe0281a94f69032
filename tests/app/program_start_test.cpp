// The real program, started beside step pictures that would stall it: its window still maps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/huge_png.hpp"

namespace zarnu {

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

// Each picture's data would inflate to 256 MB, and its header says one pixel: the start holds
// what it holds without pictures. (The fault: gigabytes before the window mapped.)
TEST(ProgramStart, PicturesWhoseDataInflatesBeyondTheirHeaderCostNoMemory) {
  test_support::TempDir dir;
  const fs::path bare = dir.path() / "bare", beside = dir.path() / "beside";
  fs::create_directories(bare);
  fs::create_directories(beside);
  fs::copy_file(UPDATER_EXE, bare / "updater-without-pictures");
  fs::copy_file(UPDATER_EXE, beside / "updater-beside-bombs");
  const std::string bomb = test_support::png_bomb(1, std::uint64_t{256} << 20);
  for (int step = 1; step <= 4; ++step) {
    std::ofstream(beside / (std::to_string(step) + ".png"), std::ios::binary) << bomb;
  }

  const test_support::ProgramRun without = test_support::run_until_window(
      {bare / "updater-without-pictures", dir.path(), true, std::chrono::seconds(20)});
  const test_support::ProgramRun with = test_support::run_until_window(
      {beside / "updater-beside-bombs", dir.path(), true, std::chrono::seconds(20)});
  ASSERT_TRUE(without.peak_memory_kb) << describe(without);
  ASSERT_TRUE(with.peak_memory_kb) << describe(with);
  constexpr long kFewMegabytes = 4 * 1024;
  EXPECT_LE(*with.peak_memory_kb, *without.peak_memory_kb + kFewMegabytes)
      << "peak KB beside the pictures " << *with.peak_memory_kb << ", without them "
      << *without.peak_memory_kb;
}

// Four pictures of 4096 x 4096 pixels of 16-bit RGBA, each holding hundreds of megabytes while it
// is decoded: they cost little more than one. (The fault: four at once, over a gigabyte.)
TEST(ProgramStart, LargePicturesAreDecodedOneAtATime) {
  test_support::TempDir dir;
  const std::string large = test_support::zero_rgba16_png(4096);
  const auto peak_kb_beside = [&](int pictures) {
    const fs::path beside = dir.path() / std::to_string(pictures);
    fs::create_directories(beside);
    fs::copy_file(UPDATER_EXE, beside / "updater-beside-large-pictures");
    for (int step = 1; step <= pictures; ++step) {
      std::ofstream(beside / (std::to_string(step) + ".png"), std::ios::binary) << large;
    }
    const test_support::ProgramRun run = test_support::run_until_window(
        {beside / "updater-beside-large-pictures", dir.path(), true, std::chrono::seconds(60)});
    EXPECT_TRUE(run.peak_memory_kb) << describe(run);
    return run.peak_memory_kb.value_or(0);
  };
  const long none = peak_kb_beside(0), one = peak_kb_beside(1), four = peak_kb_beside(4);
  EXPECT_LT(four - none, 2 * (one - none))
      << "peak KB without pictures " << none << ", beside one " << one << ", beside four " << four;
}

}  // namespace

}  // namespace zarnu
