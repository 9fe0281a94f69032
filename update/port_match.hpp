// Which serial port is the watch, and which is its update loader, by the ports' descriptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace zarnu {

// True when the description, in lower case, contains any of the words.
bool description_matches(std::string_view description, const std::vector<std::string_view>& words);

// A port's texts are its description and its bus-reported description; either may name it.

// Device name of the first port whose texts name "arduino" or "zero".
std::optional<std::string> find_watch_port(const std::vector<PortInfo>& ports);

// Device names of the ports whose texts name "arduino" or "bossa" and that were not present
// before the reset, in the ports' order: another board of the kind may be plugged in beside the
// watch, and the watch's own port may come back under the same name.
std::vector<std::string> find_loader_ports(const std::vector<PortInfo>& ports,
                                           const std::vector<PortInfo>& present_before);

// The first of find_loader_ports.
std::optional<std::string> find_loader_port(const std::vector<PortInfo>& ports,
                                            const std::vector<PortInfo>& present_before);

// Whether device is listed and its texts still name the watch: a port that has gone, or whose
// name another device has taken, is no longer the watch's.
bool lists_watch_at(const std::vector<PortInfo>& ports, const std::string& device);

}  // namespace zarnu
