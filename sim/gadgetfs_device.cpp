#include "sim/gadgetfs_device.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace zarnu::sim {

namespace {

// The tags in front of what is written to the controller's and an endpoint's file.
constexpr std::uint32_t kControllerTag = 0;
constexpr std::uint32_t kEndpointTag = 1;

void append_tag(std::vector<std::uint8_t>& bytes, std::uint32_t tag) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&tag);
  bytes.insert(bytes.end(), raw, raw + sizeof tag);
}

void write_all(int fd, const std::vector<std::uint8_t>& bytes, const std::string& what) {
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  if (written != static_cast<ssize_t>(bytes.size())) {
    throw std::system_error(written < 0 ? errno : EIO, std::generic_category(), what);
  }
}

UniqueFd open_file(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid()) throw std::system_error(errno, std::generic_category(), path.string());
  return fd;
}

}  // namespace

GadgetfsDevice::GadgetfsDevice(std::filesystem::path directory, std::string controller)
    : directory_(std::move(directory)), controller_(std::move(controller)) {}

std::filesystem::path GadgetfsDevice::controller_path() const {
  if (!controller_.empty()) return directory_ / controller_;
  // Before the first connection the controller's file is the only one; the endpoints' files
  // ("ep1in-bulk", ...) come with it.
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("ep")) return entry.path();
  }
  throw std::runtime_error("no USB device controller in " + directory_.string());
}

void GadgetfsDevice::connect(const UsbIdentity& identity) {
  UniqueFd control = open_file(controller_path());
  std::vector<std::uint8_t> bytes;
  append_tag(bytes, kControllerTag);
  for (const UsbSpeed speed : {UsbSpeed::kFull, UsbSpeed::kHigh}) {
    const auto configuration = configuration_descriptor(speed);
    bytes.insert(bytes.end(), configuration.begin(), configuration.end());
  }
  const auto device = device_descriptor(identity);
  bytes.insert(bytes.end(), device.begin(), device.end());
  write_all(control.get(), bytes, "writing the descriptors");
  control_ = std::move(control);
}

std::vector<usb_gadgetfs_event> GadgetfsDevice::read_events() {
  std::vector<usb_gadgetfs_event> events(8);
  const ssize_t length =
      ::read(control_.get(), events.data(), events.size() * sizeof(usb_gadgetfs_event));
  if (length < 0) {
    if (errno == EINTR || errno == EAGAIN) return {};
    throw std::system_error(errno, std::generic_category(), "reading the control events");
  }
  events.resize(static_cast<std::size_t>(length) / sizeof(usb_gadgetfs_event));
  return events;
}

void GadgetfsDevice::reply(const usb_ctrlrequest& setup, std::span<const std::uint8_t> data) {
  const std::size_t length = std::min<std::size_t>(data.size(), setup.wLength);
  // A host that gave up on the request has reset the bus meanwhile; its next events tell.
  (void)::write(control_.get(), data.data(), length);
}

std::vector<std::uint8_t> GadgetfsDevice::receive(const usb_ctrlrequest& setup) {
  std::vector<std::uint8_t> data(setup.wLength);
  const ssize_t length = ::read(control_.get(), data.data(), data.size());
  data.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return data;
}

void GadgetfsDevice::acknowledge() { (void)::read(control_.get(), nullptr, 0); }

// gadgetfs stalls a request whose data stage goes the wrong way.
void GadgetfsDevice::stall(const usb_ctrlrequest& setup) {
  if (setup.bRequestType & USB_DIR_IN) {
    (void)::read(control_.get(), nullptr, 0);
  } else {
    (void)::write(control_.get(), nullptr, 0);
  }
}

UniqueFd GadgetfsDevice::enable_endpoint(const char* file_name, std::uint8_t address) {
  UniqueFd fd = open_file(directory_ / file_name);
  std::vector<std::uint8_t> bytes;
  append_tag(bytes, kEndpointTag);
  for (const UsbSpeed speed : {UsbSpeed::kFull, UsbSpeed::kHigh}) {
    const auto descriptor = endpoint_descriptor(address, speed);
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
  }
  write_all(fd.get(), bytes, std::string("enabling ") + file_name);
  return fd;
}

DataEndpoints GadgetfsDevice::enable_endpoints() {
  return {enable_endpoint("ep1in-bulk", kBulkInEndpoint),
          enable_endpoint("ep2out-bulk", kBulkOutEndpoint),
          enable_endpoint("ep5in-int", kNotifyEndpoint)};
}

}  // namespace zarnu::sim
