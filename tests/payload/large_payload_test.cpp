// The shipped sizes, embedded by the real build step and written out by the real extraction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "payload/base64.hpp"
#include "payload/carried_files.hpp"
#include "payload/payload.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

TEST(LargePayload, ShippedSizesAreExtractedUnchanged) {
  const test_support::TempDir temp("payload-large");
  const fs::path& root = temp.path();

  CarriedFiles carried(embedded_payloads(), {[] { return std::nullopt; },
                                             [&](auto&) { return root; }, [&] { return root; }});
  std::ostringstream out;
  const ExtractedFiles files = carried.finish_extraction(out);

  EXPECT_EQ(FIRMWARE_BASE64.size(), 227'296u);
  EXPECT_EQ(BOSSAC_BASE64.size(), 15'738'752u);
  EXPECT_EQ(out.str(), "Firmware extrahiert: 170472 Bytes\nBossac extrahiert: 11804064 Bytes\n");
  ASSERT_TRUE(files.firmware_file && files.bossac_path);
  EXPECT_TRUE(read_file(*files.firmware_file) == read_file(FIRMWARE_INPUT));
  EXPECT_TRUE(read_file(*files.bossac_path) == read_file(BOSSAC_INPUT));
  fs::remove_all(root);
}

TEST(LargePayload, BuildHashesAreThoseOfTheInputs) {
  EXPECT_EQ(FIRMWARE_HASH, hash_of(read_file(FIRMWARE_INPUT)));
  EXPECT_EQ(BOSSAC_HASH, hash_of(read_file(BOSSAC_INPUT)));
  EXPECT_NE(FIRMWARE_HASH, BOSSAC_HASH);
  EXPECT_EQ(BOSSAC_HASH, hash_of(*base64::decode(BOSSAC_BASE64)));
}

}  // namespace

}  // namespace zarnu
