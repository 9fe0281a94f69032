// What an update lock does on every system: two holders of one place take turns, each on a thread
// of its own as two updates' workers are (a Windows mutex belongs to the thread that took it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "platform/system_platform.hpp"

namespace zarnu {

template <typename Body>
auto on_another_thread(Body body) {
  return std::async(std::launch::async, body).get();
}

inline void expect_one_holder_at_a_time(const UpdateLockPlace& place) {
  SystemUpdateLock first([&] { return place; });
  SystemUpdateLock second([&] { return place; });
  ASSERT_TRUE(first.try_lock());
  EXPECT_FALSE(on_another_thread([&] { return second.try_lock(); }));
  first.unlock();
  EXPECT_TRUE(on_another_thread([&] {
    const bool taken = second.try_lock();
    const bool first_refused = on_another_thread([&] { return !first.try_lock(); });
    second.unlock();
    return taken && first_refused;
  }));
}

}  // namespace zarnu
