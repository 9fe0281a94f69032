// Which serial port is the watch, and which is its update loader, by the ports' descriptions.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace zarnu {

// True when the description, in lower case, contains any of the words.
bool description_matches(std::string_view description, const std::vector<std::string_view>& words);

// A port's texts are its description and its bus-reported description; either may name it.

// Device names of the ports whose texts name "arduino" or "zero", in the ports' order: a second
// board of the kind looks just like the watch.
std::vector<std::string> find_watch_ports(const std::vector<PortInfo>& ports);

// Device names of the ports whose texts name "arduino" or "bossa", in the ports' order.
std::vector<std::string> find_loader_ports(const std::vector<PortInfo>& ports);

// What the listings since the reset signal showed. A port is new once it was missing from one
// listing or its texts changed from one listing to the next, each judged against the listing
// before it: the kernel may give the loader the watch's own name again, quicker than the next
// look, and then only its texts tell it apart. A board that stays as it was is never new.
class PortsSinceReset {
 public:
  explicit PortsSinceReset(std::vector<PortInfo> before_reset);

  // Takes in the next listing.
  void note(const std::vector<PortInfo>& ports);

  // Device names of the ports of the last listing that are new and named like a loader, in the
  // listing's order.
  std::vector<std::string> new_loader_ports() const;

 private:
  std::vector<PortInfo> last_;
  std::set<std::string> renewed_;
};

// Whether device is listed and its texts still name the watch: a port that has gone, or whose
// name another device has taken, is no longer the watch's.
bool lists_watch_at(const std::vector<PortInfo>& ports, const std::string& device);

}  // namespace zarnu
