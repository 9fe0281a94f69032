// A whole update in the window: press start, run the event loop until it has ended.
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "app/app.hpp"
#include "tests/support/thread_count.hpp"
#include "tests/support/tk_session.hpp"

namespace zarnu::test_support {

// Presses the start button and runs the event loop until a result box was shown, the button is
// back and the worker has ended; false when that takes longer than limit. The button alone does
// not tell: show_error gives it back before the worker's own last step, which still reaches the
// window. The worker is told by its thread id, not by the number of threads: a test's own thread
// that ends first (one that pulls the cable) must not pass for it. while_waiting runs at every
// turn of the event loop.
inline bool press_start_and_wait(
    KV510FlasherGUI& app, const RecordingDialogs& dialogs, std::chrono::milliseconds limit,
    const std::function<void()>& while_waiting = [] {}) {
  start_event_loop_threads(app.root);
  const std::set<std::string> threads_before = thread_ids();
  app.root.call({app.start_btn(), "invoke"});
  return pump_until(
      [&] {
        while_waiting();
        return !dialogs.shown.empty() &&
               app.root.call({app.start_btn(), "cget", "-state"}) == "normal" &&
               no_thread_since(threads_before);
      },
      limit);
}

}  // namespace zarnu::test_support
