#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.hpp"
#include "sim/chip.hpp"
#include "sim/options.hpp"
#include "sim/pty_port.hpp"
#include "sim/samba_monitor.hpp"
#include "sim/silent_device.hpp"

namespace zarnu::sim {

inline constexpr char kApplicationDescription[] = "QV7 Zero Watch";
inline constexpr char kLoaderDescription[] = "QV7 BOSSA Loader";
// Linux names the loader's port as it named the watch's, once that name is free again.
inline constexpr char kPortLinkName[] = "ttyACM0";
// The firmware's delay between the 1200-baud touch and its reset into the loader.
inline constexpr std::chrono::milliseconds kTouchResetDelay{250};
// How long the host takes to enumerate the device after it reset.
inline constexpr std::chrono::milliseconds kEnumerationDelay{300};

// The whole simulated watch: its chip, its one USB port at a time and that port's life cycle.
// Single-threaded: one poll() loop serves the port, the timers and the stop signals.
class Simulator {
 public:
  // Expects SIGTERM, SIGINT and SIGHUP to be blocked; they end run().
  explicit Simulator(const Options& options);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;
  ~Simulator();

  void run();

 private:
  using Clock = std::chrono::steady_clock;
  enum class PortKind { kApplication, kLoader };
  struct PendingReply {
    Clock::time_point due;
    std::string bytes;
  };
  struct PendingPlug {
    Clock::time_point due;
    PortKind kind;
  };

  int poll_timeout_ms(Clock::time_point now) const;
  void plug(PortKind kind);
  void unplug();
  void publish() const;
  void plug_other_device();
  void reset_chip();

  void read_port();
  bool deaf(Clock::time_point now) const;
  void look_for_client();
  void on_client_left();
  void on_touch();
  void on_software_reset();
  void on_touch_reset();
  std::chrono::milliseconds slow_steps(std::uint64_t erases_before, std::uint64_t writes_before);
  void queue_reply(std::string reply, std::chrono::milliseconds extra_delay);
  void send_replies();
  void run_due_timers();

  Options options_;
  Chip chip_;
  SambaMonitor monitor_;
  UniqueFd signals_;
  std::filesystem::path link_dir_;
  bool written_since_erase_ = false;
  bool owns_link_dir_ = false;
  std::unique_ptr<PtyPort> port_;
  PortKind port_kind_ = PortKind::kApplication;
  std::string port_description_;
  std::optional<Clock::time_point> unplug_due_;
  std::optional<PendingPlug> plug_due_;
  // Set when the loader's port appears: until then the loader hears nothing.
  Clock::time_point deaf_until_{};
  std::optional<Clock::time_point> other_device_due_;
  std::unique_ptr<SilentDevice> other_device_;
  std::deque<PendingReply> replies_;
  std::string output_;
};

}  // namespace zarnu::sim
