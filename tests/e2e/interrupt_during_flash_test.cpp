// A signal that ends the program while bossac erases or writes. Ctrl-C and a hang-up of the
// terminal that started it go to the program's process group, as the terminal sends them to its
// foreground job; SIGTERM, as a session's end or kill sends it, to the program alone. The
// program ends; the tool is not part of that group and finishes the flash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <tuple>

#include "tests/e2e/demo_process.hpp"
#include "tests/e2e/flash_underway.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

class InterruptDuringFlash : public ::testing::TestWithParam<std::tuple<int, e2e::FlashPhase>> {};

TEST_P(InterruptDuringFlash, ProgramEndsAndTheToolFinishesTheFlash) {
  const auto [signal, phase] = GetParam();
  e2e::FlashUnderway flash("interrupt-during-flash");
  ASSERT_NO_FATAL_FAILURE(flash.start(true, phase));

  const pid_t target = signal == SIGTERM ? flash.demo.pid : -flash.demo.pid;
  ASSERT_EQ(::kill(target, signal), 0);
  const auto demo_status = e2e::wait_exit(flash.demo.pid, 5s);
  ASSERT_TRUE(demo_status) << "the program did not end on the signal";
  flash.demo.reaped = true;
  EXPECT_TRUE(WIFSIGNALED(*demo_status) && WTERMSIG(*demo_status) == signal);
  EXPECT_TRUE(e2e::running(flash.tool.pid)) << "bossac did not outlive the program";

  e2e::expect_finished_flash(flash.watch);
  flash.tool.reaped = true;
}

std::string signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "Sigint";
    case SIGHUP:
      return "Sighup";
    default:
      return "Sigterm";
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptDuringFlash,
                         ::testing::Values(std::tuple(SIGINT, e2e::FlashPhase::write),
                                           std::tuple(SIGHUP, e2e::FlashPhase::erase),
                                           std::tuple(SIGHUP, e2e::FlashPhase::write),
                                           std::tuple(SIGTERM, e2e::FlashPhase::erase),
                                           std::tuple(SIGTERM, e2e::FlashPhase::write)),
                         [](const auto& info) {
                           return signal_name(std::get<0>(info.param)) +
                                  e2e::name_of(std::get<1>(info.param));
                         });

}  // namespace

}  // namespace zarnu
