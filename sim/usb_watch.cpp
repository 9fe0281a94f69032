#include "sim/usb_watch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "sim/firmware_image.hpp"
#include "sim/simulator.hpp"
#include "sim/watch_output.hpp"

namespace zarnu::sim {

namespace {

// Test ids of the open pid.codes range: the watch's application and its loader.
constexpr std::uint16_t kVendorId = 0x1209;
constexpr std::uint16_t kApplicationProductId = 0x7157;
constexpr std::uint16_t kLoaderProductId = 0x7158;
constexpr char kMaker[] = "zarnu";

constexpr std::uint8_t kSetLineCoding = 0x20;
constexpr std::uint8_t kGetLineCoding = 0x21;
constexpr std::uint8_t kSetControlLineState = 0x22;
constexpr std::uint8_t kSendBreak = 0x23;

// How long the old port stays held after the loader is configured: past the driver's probe.
constexpr std::chrono::milliseconds kHoldAfterLoader{2000};
// How often a reset that waits for the old port's open looks again.
constexpr std::chrono::milliseconds kHoldCheckInterval{10};
constexpr std::size_t kHeardBytes = 24;

UniqueFd stop_signal_fd() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaddset(&signals, signal);
  UniqueFd fd(::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!fd.valid()) throw std::system_error(errno, std::generic_category(), "signalfd");
  return fd;
}

UniqueFd make_eventfd() {
  UniqueFd fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!fd.valid()) throw std::system_error(errno, std::generic_category(), "eventfd");
  return fd;
}

MonitorOptions monitor_options() { return {.extensions = true, .hang_after = std::nullopt}; }

// Printable bytes as they are, the others as \xNN: what a port heard, on one line.
std::string escaped(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (byte > 0x20 && byte < 0x7F && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      text += code;
    }
  }
  return text;
}

std::string read_line(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

UsbWatch::UsbWatch(const UsbOptions& options)
    : options_(options),
      chip_(make_user_row(8 * 1024)),
      monitor_(chip_, monitor_options()),
      device_(options.gadgetfs, options.controller),
      signals_(stop_signal_fd()),
      notices_fd_(make_eventfd()) {
  chip_.flash().load(kLoaderImage.base, make_image(kLoaderImage));
  if (!options.start_in_loader) {
    chip_.flash().load(kFactoryApplicationImage.base, make_image(kFactoryApplicationImage));
  }
  install_transfer_interrupt();
}

// gadgetfs completes a control OUT data stage without us, so the host may send its next request
// before we have read the event; the newer request then replaces the unread one (the 1200-baud
// line coding, followed at once by DTR falling). Served at real-time priority on the CPU of the
// program that sends the requests, the events are read as they come; on another CPU the program
// may go on first (the USB test gives both one CPU).
void UsbWatch::serve_at_realtime_priority() {
  const sched_param priority{.sched_priority = 50};
  if (::sched_setscheduler(0, SCHED_FIFO, &priority) != 0) announce("NO-REALTIME");
}

void UsbWatch::run() {
  serve_at_realtime_priority();
  connect(options_.start_in_loader ? Kind::kLoader : Kind::kApplication);
  announce("READY");
  for (;;) {
    std::vector<pollfd> fds{{signals_.get(), POLLIN, 0}, {notices_fd_.get(), POLLIN, 0}};
    if (device_.connected()) fds.push_back({device_.control_fd(), POLLIN, 0});
    const int ready =
        ::poll(fds.data(), static_cast<nfds_t>(fds.size()), poll_timeout_ms(Clock::now()));
    if (ready < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "poll");
    if (fds[0].revents & POLLIN) break;
    if (fds[1].revents & POLLIN) handle_notices();
    if (fds.size() > 2 && (fds[2].revents & POLLIN) && device_.connected()) serve_control();
    run_due_timers();
  }
  if (device_.connected()) leave_bus();
  dump_flash(options_.dump_file, chip_);
}

int UsbWatch::poll_timeout_ms(Clock::time_point now) const {
  std::optional<Clock::time_point> next = reset_due_;
  const auto consider = [&](Clock::time_point due) { next = next ? std::min(*next, due) : due; };
  if (connect_due_) consider(connect_due_->first);
  if (release_app_port_due_) consider(*release_app_port_due_);
  if (!next) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
  return static_cast<int>(std::max<decltype(wait)>(wait, 0));
}

void UsbWatch::connect(Kind kind) {
  kind_ = kind;
  line_ = CdcLineState();
  heard_ = false;
  leaving_ = false;
  deaf_until_.reset();
  const bool loader = kind == Kind::kLoader;
  const std::string product = loader ? options_.loader_product.value_or(kLoaderDescription)
                                     : options_.app_product.value_or(kApplicationDescription);
  device_.connect({kVendorId, loader ? kLoaderProductId : kApplicationProductId, kMaker, product,
                   options_.serial});
  announce(loader ? "LOADER" : "APP");
}

void UsbWatch::leave_bus() {
  pump_.reset();
  device_.disconnect();
  monitor_.disconnect();
  announce("GONE");
}

void UsbWatch::reset_chip() {
  chip_.reset();
  dump_flash(options_.dump_file, chip_);
}

void UsbWatch::serve_control() {
  for (const usb_gadgetfs_event& event : device_.read_events()) {
    switch (event.type) {
      case GADGETFS_CONNECT:
        speed_ = event.u.speed == USB_SPEED_HIGH ? UsbSpeed::kHigh : UsbSpeed::kFull;
        break;
      case GADGETFS_DISCONNECT:
        // A bus reset: the host enumerates the board anew and configures it again.
        pump_.reset();
        break;
      case GADGETFS_SETUP:
        on_setup(event.u.setup);
        break;
      default:
        break;
    }
  }
}

void UsbWatch::on_setup(const usb_ctrlrequest& setup) {
  switch (setup.bRequestType & USB_TYPE_MASK) {
    case USB_TYPE_STANDARD:
      on_standard_request(setup);
      break;
    case USB_TYPE_CLASS:
      on_class_request(setup);
      break;
    default:
      device_.stall(setup);
      break;
  }
}

void UsbWatch::on_standard_request(const usb_ctrlrequest& setup) {
  switch (setup.bRequest) {
    case USB_REQ_GET_DESCRIPTOR: {
      const bool string = (setup.wValue >> 8) == USB_DT_STRING;
      const std::string product = kind_ == Kind::kLoader
                                      ? options_.loader_product.value_or(kLoaderDescription)
                                      : options_.app_product.value_or(kApplicationDescription);
      const auto descriptor =
          string ? string_descriptor({0, 0, kMaker, product, options_.serial},
                                     static_cast<std::uint8_t>(setup.wValue & 0xFF))
                 : std::nullopt;
      if (descriptor) {
        device_.reply(setup, *descriptor);
      } else {
        device_.stall(setup);
      }
      break;
    }
    case USB_REQ_SET_CONFIGURATION:
      pump_.reset();
      if (setup.wValue == kConfigurationValue) on_configured();
      device_.acknowledge();
      break;
    case USB_REQ_SET_INTERFACE:
      device_.acknowledge();
      break;
    default:
      device_.stall(setup);
      break;
  }
}

void UsbWatch::on_configured() {
  pump_ = std::make_unique<DataPump>(
      device_.enable_endpoints(), bulk_packet_size(speed_),
      [this](std::span<const std::uint8_t> data) { return on_data(data); });
  announce("CONFIGURED");
  if (held_app_port_.valid() && kind_ == Kind::kLoader) {
    release_app_port_due_ = Clock::now() + kHoldAfterLoader;
  }
}

void UsbWatch::on_class_request(const usb_ctrlrequest& setup) {
  switch (setup.bRequest) {
    case kSetLineCoding:
      line_.set_line_coding(device_.receive(setup));
      announce("LINE-CODING " + std::to_string(line_.baud()));
      on_line_change();
      break;
    case kGetLineCoding:
      device_.reply(setup, line_.line_coding());
      break;
    case kSetControlLineState: {
      line_.set_control_lines(setup.wValue);
      device_.acknowledge();
      char text[32];
      std::snprintf(text, sizeof text, "LINES 0x%04x", setup.wValue);
      announce(text);
      on_line_change();
      break;
    }
    case kSendBreak:
      device_.acknowledge();
      break;
    default:
      device_.stall(setup);
      break;
  }
}

// The firmware's reset into the loader, 250 ms after it was asked for. Once due it happens: a
// port opened meanwhile raises DTR again, but the firmware has committed to its reset.
void UsbWatch::on_line_change() {
  if (kind_ != Kind::kApplication || reset_due_ || !line_.asks_for_loader()) return;
  announce("TOUCH");
  reset_due_ = Clock::now() + kTouchResetDelay;
  if (options_.hold_app_port) hold_app_port();
}

// The kernel keeps a port's number taken while the port is open, even after its device left.
// Opened on a thread of its own: the open waits for the host's close of the same port, and both
// send control requests that this thread must answer (served here, each would wait for the
// kernel's 5 s control timeout, which no real board makes the host wait).
void UsbWatch::hold_app_port() {
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/tty")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("ttyACM")) continue;
    if (read_line(entry.path() / "device" / ".." / "serial") != options_.serial) continue;
    app_port_hold_ = std::async(std::launch::async, [node = "/dev/" + name] {
      return HeldPort{node,
                      UniqueFd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))};
    });
    return;
  }
  announce("CANNOT-HOLD");
}

// False while the port's open is still under way.
bool UsbWatch::take_held_app_port() {
  if (!app_port_hold_.valid()) return true;
  if (app_port_hold_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  HeldPort held = app_port_hold_.get();
  held_app_port_ = std::move(held.fd);
  announce(held_app_port_.valid() ? "HOLDING " + held.node : "CANNOT-HOLD " + held.node);
  return true;
}

void UsbWatch::run_due_timers() {
  const auto now = Clock::now();
  if (reset_due_ && *reset_due_ <= now) {
    if (take_held_app_port()) {
      reset_due_.reset();
      leave_bus();
      reset_chip();
      connect_due_ = {now + std::chrono::milliseconds(options_.loader_delay_ms), Kind::kLoader};
    } else {
      reset_due_ = now + kHoldCheckInterval;
    }
  }
  if (connect_due_ && connect_due_->first <= now) {
    const Kind kind = connect_due_->second;
    connect_due_.reset();
    connect(kind);
  }
  if (release_app_port_due_ && *release_app_port_due_ <= now) {
    release_app_port_due_.reset();
    held_app_port_.reset();
    announce("RELEASED");
  }
}

// After a reset or a power cycle the loader starts the application when there is one.
void UsbWatch::come_back(std::chrono::milliseconds after) {
  reset_chip();
  connect_due_ = {Clock::now() + after,
                  chip_.application_present() ? Kind::kApplication : Kind::kLoader};
}

std::string UsbWatch::on_data(std::span<const std::uint8_t> data) {
  const auto now = Clock::now();
  if (!heard_) {
    heard_ = true;
    post(Notice::kText, std::string("HEARD ") + (kind_ == Kind::kLoader ? "LOADER " : "APP ") +
                            escaped(data.first(std::min(data.size(), kHeardBytes))));
  }
  // The application's own protocol is not simulated; its input is dropped.
  if (kind_ != Kind::kLoader || leaving_) return {};
  if (!deaf_until_) deaf_until_ = now + std::chrono::milliseconds(options_.deaf_ms);
  if (now < *deaf_until_) return {};

  const std::uint64_t erases_before = monitor_.erases();
  const std::uint64_t writes_before = monitor_.writes();
  std::string reply = monitor_.feed(data);
  if (monitor_.erases() != erases_before) {
    post(Notice::kText, "ERASE");
    written_since_erase_ = false;
  }
  if (monitor_.writes() != writes_before) {
    if (!written_since_erase_) post(Notice::kText, "WRITE");
    written_since_erase_ = true;
  }
  if (!unplugged_ && options_.leave_after_writes &&
      monitor_.writes() >= *options_.leave_after_writes) {
    unplugged_ = true;
    leaving_ = true;
    post(Notice::kUnplugged);
    return {};
  }
  if (chip_.reset_requested()) {
    leaving_ = true;
    post(Notice::kReset);
  }
  return reply;
}

void UsbWatch::post(Notice notice, std::string text) {
  {
    const std::lock_guard lock(notices_mutex_);
    notices_.push_back({notice, std::move(text)});
  }
  const std::uint64_t one = 1;
  (void)::write(notices_fd_.get(), &one, sizeof one);
}

void UsbWatch::handle_notices() {
  std::uint64_t count;
  (void)::read(notices_fd_.get(), &count, sizeof count);
  std::deque<QueuedNotice> notices;
  {
    const std::lock_guard lock(notices_mutex_);
    notices.swap(notices_);
  }
  for (const QueuedNotice& queued : notices) {
    switch (queued.notice) {
      case Notice::kText:
        announce(queued.text);
        break;
      case Notice::kReset:
        announce("RESET");
        leave_bus();
        come_back(std::chrono::milliseconds(0));
        break;
      case Notice::kUnplugged:
        announce("UNPLUGGED");
        leave_bus();
        come_back(std::chrono::milliseconds(options_.away_ms));
        break;
    }
  }
}

}  // namespace zarnu::sim
