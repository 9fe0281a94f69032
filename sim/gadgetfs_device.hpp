#pragma once

#include <linux/usb/gadgetfs.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/unique_fd.hpp"
#include "sim/usb_descriptors.hpp"

namespace zarnu::sim {

// The data endpoints of one configuration, enabled as their files were written.
struct DataEndpoints {
  UniqueFd bulk_in;
  UniqueFd bulk_out;
  UniqueFd notify;  // enabled so that the host's interrupt transfer waits, never written
};

// One board on the controller that gadgetfs serves: writing the descriptors to the controller's
// file connects it to the bus, closing that file leaves the bus. Control requests come as
// events on that file and are answered there; the kernel answers the device and configuration
// descriptors itself.
class GadgetfsDevice {
 public:
  // `directory`: where gadgetfs is mounted; `controller`: its controller file there, or empty
  // for the only one.
  GadgetfsDevice(std::filesystem::path directory, std::string controller);

  void connect(const UsbIdentity& identity);
  void disconnect() { control_.reset(); }
  bool connected() const { return control_.valid(); }
  int control_fd() const { return control_.get(); }

  // The events that are there; blocks when there are none.
  std::vector<usb_gadgetfs_event> read_events();
  // The data stage of an IN request, at most the length the host asked for.
  void reply(const usb_ctrlrequest& setup, std::span<const std::uint8_t> data);
  // The data stage of an OUT request.
  std::vector<std::uint8_t> receive(const usb_ctrlrequest& setup);
  // The status stage of an OUT request without data.
  void acknowledge();
  void stall(const usb_ctrlrequest& setup);

  DataEndpoints enable_endpoints();

 private:
  std::filesystem::path controller_path() const;
  UniqueFd enable_endpoint(const char* file_name, std::uint8_t address);

  std::filesystem::path directory_;
  std::string controller_;
  UniqueFd control_;
};

}  // namespace zarnu::sim
