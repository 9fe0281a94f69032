// A whole update in the window: press start, run the event loop until it has ended.
#pragma once

#include <chrono>

#include "app/app.hpp"
#include "tests/support/tk_session.hpp"

namespace test_support {

// Presses the start button and runs the event loop until a result box was shown and the button
// is back; false when that takes longer than limit.
inline bool press_start_and_wait(KV510FlasherGUI& app, const RecordingDialogs& dialogs,
                                 std::chrono::milliseconds limit) {
  app.root.call({app.start_btn, "invoke"});
  return pump_until(
      [&] {
        return !dialogs.shown.empty() &&
               app.root.call({app.start_btn, "cget", "-state"}) == "normal";
      },
      limit);
}

}  // namespace test_support
