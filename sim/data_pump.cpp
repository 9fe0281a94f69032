#include "sim/data_pump.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace zarnu::sim {

namespace {

constexpr int kInterruptSignal = SIGUSR1;

void ignore_signal(int) {}

}  // namespace

void install_transfer_interrupt() {
  struct sigaction action {};
  action.sa_handler = ignore_signal;
  // No SA_RESTART: the blocked read or write must return with EINTR.
  ::sigemptyset(&action.sa_mask);
  ::sigaction(kInterruptSignal, &action, nullptr);
}

DataPump::DataPump(DataEndpoints endpoints, std::size_t packet_size, Handler handler)
    : endpoints_(std::move(endpoints)),
      packet_size_(packet_size),
      handler_(std::move(handler)),
      thread_([this] { run(); }) {}

DataPump::~DataPump() {
  stopping_ = true;
  // The signal can come just before the thread blocks; it is sent again until the thread is out.
  while (!finished_) {
    ::pthread_kill(thread_.native_handle(), kInterruptSignal);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  thread_.join();
}

void DataPump::run() {
  sigset_t interrupt;
  ::sigemptyset(&interrupt);
  ::sigaddset(&interrupt, kInterruptSignal);
  ::pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);

  std::vector<std::uint8_t> packet(packet_size_);
  while (!stopping_) {
    const ssize_t length = ::read(endpoints_.bulk_out.get(), packet.data(), packet.size());
    if (length < 0) {
      // A bus reset disables the endpoint until the host configures the board again.
      if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    if (length == 0) continue;
    send(handler_(std::span(packet.data(), static_cast<std::size_t>(length))));
  }
  finished_ = true;
}

void DataPump::send(const std::string& reply) {
  std::size_t sent = 0;
  while (sent < reply.size() && !stopping_) {
    const ssize_t written =
        ::write(endpoints_.bulk_in.get(), reply.data() + sent, reply.size() - sent);
    if (written < 0) {
      if (errno != EINTR) return;
      continue;
    }
    sent += static_cast<std::size_t>(written);
  }
  // A transfer of whole packets ends only with a short one: without it the host's driver keeps
  // the data back, waiting for more.
  if (!reply.empty() && reply.size() % packet_size_ == 0) {
    (void)::write(endpoints_.bulk_in.get(), nullptr, 0);
  }
}

}  // namespace zarnu::sim
