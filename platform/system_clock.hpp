/*
 * Reads the steady clock, so setting the system time does not shift measured intervals.
 */
#pragma once

#include <thread>

#include "platform/platform.hpp"

class SystemClock : public Clock {
 public:
  time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};
