#include <gtest/gtest.h>

#include "payload/payload.hpp"

namespace zarnu {

TEST(VersionLabel, EmptyNameIsShownAsUnknown) {
  EXPECT_EQ(version_label(""), "Unbekannt");
  EXPECT_EQ(version_label("KV526"), "KV526");
}

// Linked with a payload whose name holds what CMake would expand: it must arrive as written.
TEST(VersionLabel, NameIsEmbeddedVerbatim) {
  EXPECT_EQ(FIRMWARE_NAME, EMBEDDED_NAME);
  EXPECT_TRUE(FIRMWARE_BASE64.empty());
  EXPECT_TRUE(BOSSAC_BASE64.empty());
}

}  // namespace zarnu
