/*
 * Plays the watch and its loader on pseudo-terminals from a single poll loop. Input on the loader
 * port goes through the monitor; its replies wait in replies_ until due, then in output_ until the
 * port takes them. A touch on the application port starts a timer that resets the chip, unplugs
 * the port and schedules the loader port. A reset asked for by a command unplugs at once and
 * schedules whichever program the flash then holds. Between unplug and plug port_ is empty, so the
 * steps of the loop test it again and again.
 */
#include "sim/simulator.hpp"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/signalfd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <vector>

#include "sim/firmware_image.hpp"
#include "sim/ports_file.hpp"
#include "sim/watch_output.hpp"

namespace zarnu::sim {

namespace {

constexpr speed_t kApplicationIdleSpeed = B9600;
constexpr speed_t kLoaderIdleSpeed = B115200;
constexpr speed_t kTouchSpeed = B1200;

UniqueFd stop_signal_fd() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaddset(&signals, signal);
  // signalfd leaves the signal mask alone. The process has to block these signals itself, or their
  // usual action ends it before run can clean up.
  UniqueFd fd(::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
  if (fd.get() < 0) throw std::system_error(errno, std::generic_category(), "signalfd");
  return fd;
}

std::filesystem::path make_private_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "watch-sim-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so `pattern` holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return pattern;
}

MonitorOptions monitor_options(const Options& options) {
  return {.extensions = !options.no_extensions, .hang_after = options.silent_after};
}

}  // namespace

Simulator::Simulator(const Options& options)
    : options_(options),
      chip_(make_user_row(options.boot_protected_kb * 1024)),
      monitor_(chip_, monitor_options(options)),
      signals_(stop_signal_fd()) {
  chip_.flash().load(kLoaderImage.base, make_image(kLoaderImage));
  if (!options.start_in_loader) {
    chip_.flash().load(kFactoryApplicationImage.base, make_image(kFactoryApplicationImage));
  }
  if (options.corrupt_write) chip_.nvmctrl().corrupt_next_page_write();

  if (options.link_dir) {
    link_dir_ = *options.link_dir;
    std::filesystem::create_directories(link_dir_);
  } else {
    link_dir_ = make_private_dir();
    // Only a directory made here is deleted with its contents at the end; one named by the user
    // may hold other files.
    owns_link_dir_ = true;
  }
}

Simulator::~Simulator() {
  // The port removes its link by path, so it goes while the directory still exists.
  port_.reset();
  std::error_code ignored;
  std::filesystem::remove(options_.ports_file, ignored);
  if (owns_link_dir_) std::filesystem::remove_all(link_dir_, ignored);
}

void Simulator::run() {
  plug(options_.start_in_loader ? PortKind::kLoader : PortKind::kApplication);
  announce("READY");
  for (;;) {
    // Built anew each turn because ports and clients come and go. The signal descriptor must stay
    // first: fds[0] is tested below.
    std::vector<pollfd> fds{{signals_.get(), POLLIN, 0}};
    if (other_device_) other_device_->add_poll_fds(fds);
    if (port_) fds.push_back({port_->notify_fd(), POLLIN, 0});
    // Without a client the master reports a hangup all the time; an open notice wakes us.
    if (port_ && port_->has_client()) {
      // POLLOUT is asked for only while output waits; an idle port is normally writable and would
      // make poll return at once, over and over.
      const short master_events = output_.empty() ? POLLIN : POLLIN | POLLOUT;
      fds.push_back({port_->master_fd(), master_events, 0});
    }
    const int ready =
        ::poll(fds.data(), static_cast<nfds_t>(fds.size()), poll_timeout_ms(Clock::now()));
    if (ready < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "poll");
    if (fds[0].revents & POLLIN) break;
    if (other_device_) other_device_->serve();
    // Reading comes before the look for a departed client, so commands sent just before a close
    // still run. Reading can also unplug the port, hence the repeated tests.
    if (port_) read_port();
    if (port_) look_for_client();
    if (port_) send_replies();
    run_due_timers();
  }
  dump_flash(options_.dump_file, chip_);
  if (port_) unplug();
}

int Simulator::poll_timeout_ms(Clock::time_point now) const {
  std::optional<Clock::time_point> next = unplug_due_;
  const auto consider = [&](Clock::time_point due) { next = next ? std::min(*next, due) : due; };
  if (plug_due_) consider(plug_due_->due);
  if (other_device_due_) consider(*other_device_due_);
  // The front entry is enough, since replies leave strictly in queue order.
  if (!replies_.empty()) consider(replies_.front().due);
  if (!next) return -1;
  // Rounded up, so 2.3 ms becomes 3: rounding down would wake the loop early and let it spin until
  // the due time. A past due time is raised to 0 because poll takes a negative timeout as forever.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
  return static_cast<int>(std::max<decltype(wait)>(wait, 0));
}

void Simulator::plug(PortKind kind) {
  const bool loader = kind == PortKind::kLoader;
  const std::string app_name = options_.app_name.value_or(kPortLinkName);
  // The loader falls back to the application's name: with only --app-name given, both ports use
  // that name.
  const std::string name = loader ? options_.loader_name.value_or(app_name) : app_name;
  const std::string description = loader
                                      ? options_.loader_description.value_or(kLoaderDescription)
                                      : options_.app_description.value_or(kApplicationDescription);
  port_ = std::make_unique<PtyPort>(link_dir_ / name,
                                    loader ? kLoaderIdleSpeed : kApplicationIdleSpeed);
  port_kind_ = kind;
  port_description_ = description;
  deaf_until_ = Clock::now() + std::chrono::milliseconds(options_.deaf_ms);
  // The ports file is updated before the event line, so a reader who acts on the line finds the
  // new state.
  publish();
  announce((loader ? "LOADER " : "APP ") + port_->link().string());
}

void Simulator::plug_other_device() {
  const std::string name =
      options_.other_device_name.value_or(options_.app_name.value_or(kPortLinkName));
  other_device_ = std::make_unique<SilentDevice>(link_dir_ / name, options_.other_device_dump);
  publish();
  announce("OTHER " + other_device_->link().string());
}

void Simulator::publish() const {
  std::vector<PortEntry> ports;
  if (port_) ports.push_back({port_->link(), port_description_});
  if (other_device_) ports.push_back({other_device_->link(), options_.other_device_description});
  publish_ports(options_.ports_file, ports);
}

void Simulator::unplug() {
  // Copied now, because the path goes away with the port and the event comes last.
  const std::string link = port_->link().string();
  port_.reset();
  replies_.clear();
  output_.clear();
  monitor_.disconnect();
  publish();
  announce("GONE " + link);
}

void Simulator::reset_chip() {
  chip_.reset();
  dump_flash(options_.dump_file, chip_);
}

void Simulator::read_port() {
  std::array<std::uint8_t, 65536> buffer;
  // port_ is tested on each pass since a software reset inside the loop unplugs it. Input that is
  // ignored is still read, so it cannot pile up and be taken for fresh input later.
  while (port_) {
    const std::size_t length = port_->read_some(buffer);
    if (length == 0) break;
    // The application's own protocol is not simulated; its input is dropped.
    if (port_kind_ != PortKind::kLoader || deaf(Clock::now())) continue;
    // The counters are saved before feeding so that slow_steps can tell whether this input erased
    // or wrote anything.
    const std::uint64_t erases_before = monitor_.erases();
    const std::uint64_t writes_before = monitor_.writes();
    std::string reply = monitor_.feed(std::span(buffer.data(), length));
    queue_reply(std::move(reply), slow_steps(erases_before, writes_before));
    // The unplug that follows clears the queue, so replies from the same input as the reset are
    // never sent.
    if (chip_.reset_requested()) on_software_reset();
  }
}

bool Simulator::deaf(Clock::time_point now) const { return now < deaf_until_; }

void Simulator::look_for_client() {
  if (port_->client_left()) on_client_left();
}

void Simulator::on_client_left() {
  if (port_kind_ == PortKind::kApplication) {
    // While a reset is pending, another close at the touch speed does not postpone it.
    if (!unplug_due_ && port_->speed() == kTouchSpeed) on_touch();
    return;
  }
  // The next client must start clean: queued replies, bytes already in the terminal and a
  // half-received command are all dropped.
  replies_.clear();
  output_.clear();
  port_->discard_unread_output();
  monitor_.disconnect();
}

// The firmware resets when DTR falls at 1200 baud. A pseudo-terminal has no DTR; what a real port
// does at the close is read off HUPCL instead.
void Simulator::on_touch() {
  if (!port_->hangs_up_on_close()) {
    announce("NO-HANGUP");
    return;
  }
  announce("TOUCH");
  unplug_due_ = Clock::now() + kTouchResetDelay;
}

void Simulator::on_software_reset() {
  reset_chip();
  announce("RESET");
  unplug();
  // Decided by what is in flash now: after an erase with no new application the loader comes back.
  // A touch, in contrast, leads to the loader in either case.
  const PortKind next = chip_.application_present() ? PortKind::kApplication : PortKind::kLoader;
  plug_due_ = PendingPlug{Clock::now() + kEnumerationDelay, next};
}

void Simulator::on_touch_reset() {
  reset_chip();
  unplug();
  const auto now = Clock::now();
  const auto loader_delay = options_.loader_delay_ms
                                ? std::chrono::milliseconds(*options_.loader_delay_ms)
                                : kEnumerationDelay;
  plug_due_ = PendingPlug{now + loader_delay, PortKind::kLoader};
  // Once plugged, the other device stays until the end, so later touches do not schedule it again.
  if (options_.other_device_after_ms && !other_device_) {
    other_device_due_ = now + std::chrono::milliseconds(*options_.other_device_after_ms);
  }
}

// The extra delay of an erase or a write the last input ran, each first one announced.
std::chrono::milliseconds Simulator::slow_steps(std::uint64_t erases_before,
                                                std::uint64_t writes_before) {
  std::chrono::milliseconds delay{0};
  // The counters are compared, not subtracted, so several erases in one input add the delay once.
  // With delays of 500 ms for an erase and 20 ms for a write, input that ran both is answered 520
  // ms later.
  if (monitor_.erases() != erases_before) {
    announce("ERASE");
    written_since_erase_ = false;
    delay += std::chrono::milliseconds(options_.erase_delay_ms);
  }
  if (monitor_.writes() != writes_before) {
    if (!written_since_erase_) announce("WRITE");
    written_since_erase_ = true;
    delay += std::chrono::milliseconds(options_.write_delay_ms);
  }
  return delay;
}

void Simulator::queue_reply(std::string reply, std::chrono::milliseconds extra_delay) {
  if (reply.empty()) return;
  const auto delay = std::chrono::milliseconds(options_.reply_delay_ms) + extra_delay;
  // The shortcut needs an empty queue, or an undelayed reply would overtake a delayed one. Behind
  // a reply due in 500 ms, one with no delay also waits those 500 ms.
  if (delay.count() == 0 && replies_.empty()) {
    output_ += reply;
    return;
  }
  const auto due = Clock::now() + delay;
  replies_.push_back({due, std::move(reply)});
}

void Simulator::send_replies() {
  const auto now = Clock::now();
  while (!replies_.empty() && replies_.front().due <= now) {
    output_ += replies_.front().bytes;
    replies_.pop_front();
  }
  if (output_.empty()) return;
  // Nobody to read it: it would only reach the next client as a stale reply.
  if (!port_->has_client()) {
    output_.clear();
    return;
  }
  const std::size_t written = port_->write_some(
      std::span(reinterpret_cast<const std::uint8_t*>(output_.data()), output_.size()));
  // The port may take only part: if 4000 of 10000 bytes go, the other 6000 stay and the loop asks
  // for POLLOUT.
  output_.erase(0, written);
}

void Simulator::run_due_timers() {
  const auto now = Clock::now();
  if (unplug_due_ && *unplug_due_ <= now) {
    // Each timer is cleared before its action runs, so that whatever the action schedules is not
    // wiped out afterwards.
    unplug_due_.reset();
    on_touch_reset();
  }
  if (plug_due_ && plug_due_->due <= now) {
    const PortKind kind = plug_due_->kind;
    plug_due_.reset();
    plug(kind);
  }
  // Comes after the watch's port: if both are due in one turn under the same name, the other
  // device's link replaces the watch's.
  if (other_device_due_ && *other_device_due_ <= now) {
    other_device_due_.reset();
    plug_other_device();
  }
}

}  // namespace zarnu::sim
