// Which serial port is the watch, and which is its update loader, by the ports' descriptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

// True when the description, in lower case, contains any of the words.
bool description_matches(std::string_view description, const std::vector<std::string_view>& words);

// Device name of the first port whose description names "arduino" or "zero".
std::optional<std::string> find_watch_port(const std::vector<PortInfo>& ports);

// Device name of the first port whose description names "arduino" or "bossa" and that is not the
// watch's own port: the watch's port may come back under the same name after the reset.
std::optional<std::string> find_loader_port(const std::vector<PortInfo>& ports,
                                            const std::string& watch_port);
