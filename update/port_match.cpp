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

bool port_matches(const PortInfo& port, const std::vector<std::string_view>& words) {
  return description_matches(port.description, words) ||
         description_matches(port.bus_description, words);
}

const std::vector<std::string_view> kWatchWords = {"arduino", "zero"};
const std::vector<std::string_view> kLoaderWords = {"arduino", "bossa"};

}  // namespace

bool description_matches(std::string_view description, const std::vector<std::string_view>& words) {
  const std::string lower = lower_case(description);
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

std::optional<std::string> find_watch_port(const std::vector<PortInfo>& ports) {
  for (const PortInfo& port : ports) {
    if (port_matches(port, kWatchWords)) return port.device;
  }
  return std::nullopt;
}

std::vector<std::string> find_loader_ports(const std::vector<PortInfo>& ports,
                                           const std::vector<PortInfo>& present_before) {
  const auto was_present = [&](const PortInfo& port) {
    return std::any_of(present_before.begin(), present_before.end(),
                       [&](const PortInfo& before) { return before.device == port.device; });
  };
  std::vector<std::string> loaders;
  for (const PortInfo& port : ports) {
    if (!was_present(port) && port_matches(port, kLoaderWords)) loaders.push_back(port.device);
  }
  return loaders;
}

std::optional<std::string> find_loader_port(const std::vector<PortInfo>& ports,
                                            const std::vector<PortInfo>& present_before) {
  const std::vector<std::string> loaders = find_loader_ports(ports, present_before);
  if (loaders.empty()) return std::nullopt;
  return loaders.front();
}

bool lists_watch_at(const std::vector<PortInfo>& ports, const std::string& device) {
  return std::any_of(ports.begin(), ports.end(), [&](const PortInfo& port) {
    return port.device == device && port_matches(port, kWatchWords);
  });
}

}  // namespace zarnu
