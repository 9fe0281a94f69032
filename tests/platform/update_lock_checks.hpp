// What an update lock does on every system: two holders on one directory take turns.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system_platform.hpp"

inline void expect_one_holder_at_a_time(const std::filesystem::path& directory) {
  SystemUpdateLock first([&] { return directory; });
  SystemUpdateLock second([&] { return directory; });
  ASSERT_TRUE(first.try_lock());
  EXPECT_FALSE(second.try_lock());
  first.unlock();
  EXPECT_TRUE(second.try_lock());
  EXPECT_FALSE(first.try_lock());
  second.unlock();
}
