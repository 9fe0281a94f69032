// The window is closed while the update waits on it: the program must end at once, with status 0,
// whatever the update was waiting for, and the update must not go on with a window that has gone.
// The real update runs against faked ports and a tool that floods the log.
//
//   close_while_busy logging   closed from the event loop while the tool floods the log
//   close_while_busy error     closed while the update's error box is open
#include <tk.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "support/fake_platform.hpp"
#include "support/startup_parts.hpp"
#include "support/thread_count.hpp"
#include "support/tk_session.hpp"

namespace zarnu {

namespace {

// Prints line after line; with fail_after, gives up after that many.
class FloodingTool : public ToolRunner {
 public:
  explicit FloodingTool(std::optional<int> fail_after) : fail_after_(fail_after) {}

  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view)>& on_output, const ToolLimits&) override {
    if (argv.size() == 2 && argv[1] == "--help") {
      on_output("  -U, --usb-port[=BOOL] force serial port detection to USB if BOOL is 1\n");
      return 1;
    }
    for (int i = 0;; ++i) {
      if (fail_after_ == i) throw std::runtime_error("Port weg");
      on_output("Zeile " + std::to_string(i) + "\n");
      ++lines;
    }
  }

  std::atomic<long> lines = 0;

 private:
  std::optional<int> fail_after_;
};

int run_case(int argc, char** argv) {
  const bool on_error = argc > 1 && std::strcmp(argv[1], "error") == 0;
  Tcl_Interp* interp = create_main_window(argv[0]);
  if (interp == nullptr) return 1;
  tk::Interp root(interp);

  test_support::FakePlatform fakes;
  fakes.ports.script = {{{"/dev/ttyACM0", "Arduino Zero"}}, {{"/dev/ttyACM1", "BOSSA"}}};
  FloodingTool tool(on_error ? std::optional<int>(100) : std::nullopt);
  test_support::RecordingDialogs dialogs;
  test_support::StartupParts parts;
  if (on_error) dialogs.on_show = [&](const auto&) { root.call({"destroy", "."}); };
  KV510FlasherGUI app(root,
                      Platform{fakes.ports, fakes.reset, fakes.access, tool, fakes.clock,
                               fakes.modem_manager, fakes.lock},
                      dialogs, parts.carried, parts.pictures);
  app.firmware_file = argv[0];
  app.bossac_path = argv[0];
  test_support::start_event_loop_threads(root);
  const std::size_t threads_before = test_support::thread_count();
  if (!on_error) root.call({"after", "300", "destroy ."});  // once the flood has begun
  app.start_update();
  Tk_MainLoop();
  // Unlike main, give an update that was wrongly let go the time to show it: it would go on
  // printing, or end its worker.
  const long lines_at_close = tool.lines;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const bool went_on =
      tool.lines != lines_at_close || test_support::thread_count() <= threads_before;
  end_program(went_on ? 1 : 0);
}

}  // namespace

}  // namespace zarnu

int main(int argc, char** argv) { return zarnu::run_case(argc, argv); }
