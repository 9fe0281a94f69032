// A small reader of udev rules files and an evaluator of the keys our rule uses, so the rule can
// be checked against product strings without a udev daemon or a device (udevadm verify is not in
// Debian 12's udev).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarnu {

struct UdevKey {
  std::string name;       // ACTION, ATTRS, ENV, ...
  std::string attribute;  // what stands in braces, else empty
  std::string op;         // ==, !=, =, +=, -=, :=
  std::string value;
};
using UdevRule = std::vector<UdevKey>;

// Every rule of a rules file, one per logical line. Throws std::runtime_error naming the line for
// anything that is not a comma-separated list of KEY[{ATTRIBUTE}] OP "VALUE".
std::vector<UdevRule> parse_udev_rules(std::string_view text);

// A device or one of its parents, as udev matches them.
struct UdevNode {
  std::string subsystem;
  std::map<std::string, std::string> attributes;
};

struct UdevOutcome {
  std::map<std::string, std::string> env;
  std::set<std::string> tags;
};

// What the rules do to one event: chain[0] is the device, then its parents up to the root.
// Throws std::runtime_error for a key or operator the evaluator does not know, so that a rule
// using more than it understands is not passed unchecked.
UdevOutcome apply_udev_rules(const std::vector<UdevRule>& rules, const std::string& action,
                             const std::vector<UdevNode>& chain);

// A udev match: any of the "|"-separated shell globs matches the whole value.
bool udev_glob_matches(std::string_view patterns, const std::string& value);

}  // namespace zarnu
