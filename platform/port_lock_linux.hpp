// How an update claims a serial port against every other update, of any user and any instance:
// an advisory lock on a file named after the port's device number, so that every name of the
// port leads to it. A file of its own rather than the device node: a descriptor held open on the
// port itself would keep its line up between the tool's own closes and opens, which a loader
// sees.
#pragma once

#include <string>

#include "platform/unique_fd.hpp"

namespace zarnu {

// The open claim file of device (in /run/lock, else in /tmp, where every user may write); none
// where the device or both places cannot be reached: then there is nothing to claim it by.
UniqueFd open_port_claim(const std::string& device);

// Takes the lock on an open claim file; false when another update holds it.
bool take_port_lock(int claim_fd);

}  // namespace zarnu
