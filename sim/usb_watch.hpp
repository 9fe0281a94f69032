#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/unique_fd.hpp"
#include "sim/cdc_line_state.hpp"
#include "sim/chip.hpp"
#include "sim/data_pump.hpp"
#include "sim/gadgetfs_device.hpp"
#include "sim/samba_monitor.hpp"
#include "sim/usb_options.hpp"

namespace zarnu::sim {

// The simulated watch as a USB device: the application's CDC-ACM port that the 1200-baud touch
// sends into the loader, and the loader that speaks SAM-BA on its bulk endpoints until its
// software reset. One thread serves the control requests and the timers; the bulk data runs on
// the pump's thread, which hands its events over through a queue.
class UsbWatch {
 public:
  // Expects SIGTERM, SIGINT and SIGHUP to be blocked; they end run().
  explicit UsbWatch(const UsbOptions& options);
  UsbWatch(const UsbWatch&) = delete;
  UsbWatch& operator=(const UsbWatch&) = delete;

  void run();

 private:
  using Clock = std::chrono::steady_clock;
  enum class Kind { kApplication, kLoader };
  enum class Notice { kText, kReset, kUnplugged };
  struct QueuedNotice {
    Notice notice;
    std::string text;
  };
  struct HeldPort {
    std::string node;
    UniqueFd fd;
  };

  void serve_at_realtime_priority();
  int poll_timeout_ms(Clock::time_point now) const;
  void connect(Kind kind);
  void leave_bus();
  void reset_chip();

  void serve_control();
  void on_setup(const usb_ctrlrequest& setup);
  void on_standard_request(const usb_ctrlrequest& setup);
  void on_class_request(const usb_ctrlrequest& setup);
  void on_configured();
  void on_line_change();
  void run_due_timers();
  void come_back(std::chrono::milliseconds after);
  void hold_app_port();
  bool take_held_app_port();

  // On the pump's thread.
  std::string on_data(std::span<const std::uint8_t> data);
  void post(Notice notice, std::string text = {});
  void handle_notices();

  UsbOptions options_;
  Chip chip_;
  SambaMonitor monitor_;
  GadgetfsDevice device_;
  UniqueFd signals_;
  UniqueFd notices_fd_;
  Kind kind_ = Kind::kApplication;
  UsbSpeed speed_ = UsbSpeed::kHigh;
  CdcLineState line_;
  std::unique_ptr<DataPump> pump_;
  std::optional<Clock::time_point> reset_due_;
  std::optional<std::pair<Clock::time_point, Kind>> connect_due_;
  std::optional<Clock::time_point> release_app_port_due_;
  std::future<HeldPort> app_port_hold_;
  UniqueFd held_app_port_;

  // Shared with the pump's thread: set by connect() while no pump runs, then the pump's.
  bool heard_ = false;
  bool written_since_erase_ = false;
  bool leaving_ = false;
  bool unplugged_ = false;  // once only: plugged in again, the board stays
  std::optional<Clock::time_point> deaf_until_;
  std::mutex notices_mutex_;
  std::deque<QueuedNotice> notices_;
};

}  // namespace zarnu::sim
