// How an update claims a COM port against every other update of the session. A COM port opens
// only once, which keeps a second tool out where the driver enforces it; a named event of the
// session's, which the tool inherits, keeps every update out for as long as the tool or the
// program holds a handle of it, also once the program has gone.
#pragma once

#include <string>

#include "platform/unique_handle.hpp"

namespace zarnu {

// The event's name for device, the same however the device's name is spelt.
std::wstring port_claim_name(const std::string& device);

// Creates the claim on device (its handle inheritable); none when another update holds it.
// Throws std::runtime_error with a German text when the event cannot be made.
UniqueHandle create_port_claim(const std::string& device);

// Whether another update holds the claim on device.
bool port_claimed(const std::string& device);

}  // namespace zarnu
