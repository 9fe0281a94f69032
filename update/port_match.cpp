/*
 * Recognises the watch and its loader by words in the port texts, and tracks which ports changed
 * across successive scans. The word "arduino" stands for both devices, so a name alone cannot tell
 * them apart. PortsSinceReset therefore starts from the list taken before the reset, and a port
 * counts as a loader only if it also appeared or changed its texts since then.
 */
#include "update/port_match.hpp"

#include <algorithm>

namespace zarnu {

namespace {

// ASCII lower case is enough: no other character lowers into a letter of the words matched here.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// One matching text is enough, whichever of the two it is.
bool port_matches(const PortInfo& port, const std::vector<std::string_view>& words) {
  return description_matches(port.description, words) ||
         description_matches(port.bus_description, words);
}

const std::vector<std::string_view> kWatchWords = {"arduino", "zero"};
const std::vector<std::string_view> kLoaderWords = {"arduino", "bossa"};

std::vector<std::string> matching_ports(const std::vector<PortInfo>& ports,
                                        const std::vector<std::string_view>& words) {
  std::vector<std::string> devices;
  for (const PortInfo& port : ports) {
    if (port_matches(port, words)) devices.push_back(port.device);
  }
  return devices;
}

// The pointer leads into ports and is good only while that vector stays unchanged.
const PortInfo* listed(const std::vector<PortInfo>& ports, const std::string& device) {
  const auto found = std::find_if(ports.begin(), ports.end(),
                                  [&](const PortInfo& port) { return port.device == device; });
  return found == ports.end() ? nullptr : &*found;
}

bool same_texts(const PortInfo& a, const PortInfo& b) {
  return a.description == b.description && a.bus_description == b.bus_description;
}

}  // namespace

// Only the description is lowered, so the words must be given in lower case. They match anywhere,
// even inside a longer word.
bool description_matches(std::string_view description, const std::vector<std::string_view>& words) {
  const std::string lower = lower_case(description);
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

std::vector<std::string> find_watch_ports(const std::vector<PortInfo>& ports) {
  return matching_ports(ports, kWatchWords);
}

std::vector<std::string> find_loader_ports(const std::vector<PortInfo>& ports) {
  return matching_ports(ports, kLoaderWords);
}

PortsSinceReset::PortsSinceReset(std::vector<PortInfo> before_reset)
    : last_(std::move(before_reset)) {}

void PortsSinceReset::note(const std::vector<PortInfo>& ports) {
  for (const PortInfo& port : ports) {
    const PortInfo* before = listed(last_, port.device);
    // A device name that was already listed counts as renewed when its texts differ, which covers
    // a loader that comes back under the watch's old name.
    if (before == nullptr || !same_texts(*before, port)) renewed_.insert(port.device);
  }
  // Each scan is compared with the one before it, not with the first. A port that is absent from
  // one scan and back in the next is therefore renewed, even with the same texts.
  last_ = ports;
}

std::vector<std::string> PortsSinceReset::new_loader_ports() const {
  std::vector<std::string> loaders;
  // Walks the latest list rather than renewed_, so a port that has vanished again is not offered.
  for (const PortInfo& port : last_) {
    if (renewed_.count(port.device) != 0 && port_matches(port, kLoaderWords)) {
      loaders.push_back(port.device);
    }
  }
  return loaders;
}

bool lists_watch_at(const std::vector<PortInfo>& ports, const std::string& device) {
  const PortInfo* port = listed(ports, device);
  return port != nullptr && port_matches(*port, kWatchWords);
}

}  // namespace zarnu
