#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>

#include "sim/gadgetfs_device.hpp"

namespace zarnu::sim {

// Serves the bulk endpoints of one configuration on a thread of its own, as gadgetfs' endpoint
// files block: reads what the host sends one packet at a time (a longer read that the host's
// write fills with whole packets never ends) and sends back what the handler answers.
class DataPump {
 public:
  // Runs on the pump's thread; returns the reply to what the host sent.
  using Handler = std::function<std::string(std::span<const std::uint8_t>)>;

  DataPump(DataEndpoints endpoints, std::size_t packet_size, Handler handler);
  DataPump(const DataPump&) = delete;
  DataPump& operator=(const DataPump&) = delete;
  // Interrupts the transfer under way and waits for the thread.
  ~DataPump();

 private:
  void run();
  void send(const std::string& reply);

  DataEndpoints endpoints_;
  std::size_t packet_size_;
  Handler handler_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// A signal that interrupts a blocked transfer: installed once, before the first pump.
void install_transfer_interrupt();

}  // namespace zarnu::sim
