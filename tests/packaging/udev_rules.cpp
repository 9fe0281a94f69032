/*
 * Parses udev rules text and evaluates it against a described device chain, without udev itself.
 * Text becomes logical lines, and each line a list of keys; evaluation then walks the rules in
 * order, gathers ENV and TAG values from those that match and follows their GOTO. The chain's
 * first node is the device of the event, the others its parents. A line that does not parse, or a
 * key the evaluator does not model, throws, so that a rule is not silently half applied.
 */
#include "tests/packaging/udev_rules.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <regex>
#include <stdexcept>

namespace zarnu {

namespace {

// Backslash-newline joins lines; comments and blank lines are no rules.
std::vector<std::string> logical_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // The backslash is dropped and the pieces join with nothing between them; current is kept
    // until a line without one ends the rule.
    if (line.ends_with('\\')) {
      current.append(line.substr(0, line.size() - 1));
      continue;
    }
    current.append(line);
    const std::size_t first = current.find_first_not_of(" \t");
    if (first != std::string::npos && current[first] != '#') lines.push_back(current);
    current.clear();
  }
  return lines;
}

UdevRule parse_rule(const std::string& line) {
  // The groups are name, optional attribute in braces, operator and quoted value. A key without
  // braces gets an empty attribute.
  static const std::regex key(
      R"re(\s*([A-Z_]+)(?:\{([^}]*)\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*)re");
  UdevRule rule;
  std::size_t position = 0;
  for (;;) {
    std::smatch match;
    const auto from = line.begin() + static_cast<std::ptrdiff_t>(position);
    // match_continuous pins the match to position; without it the search would skip over junk to
    // the next key. It also makes a trailing comma throw, as no key follows it.
    if (!std::regex_search(from, line.end(), match, key, std::regex_constants::match_continuous)) {
      throw std::runtime_error("not a udev key at column " + std::to_string(position) + ": " +
                               line);
    }
    rule.push_back({match[1], match[2], match[3], match[4]});
    position += static_cast<std::size_t>(match.length(0));
    if (position == line.size()) return rule;
    if (line[position] != ',') throw std::runtime_error("expected ',' in: " + line);
    ++position;
  }
}

bool is_match_op(const UdevKey& key) { return key.op == "==" || key.op == "!="; }

bool compare(const UdevKey& key, const std::string& value) {
  // For "!=" the right side is false, so the key holds when the glob fails: != "tty" against "usb"
  // is false == false, hence true. Other operators must not get here.
  return udev_glob_matches(key.value, value) == (key.op == "==");
}

// SUBSYSTEMS and ATTRS keys of one rule must all hold for the same node of the chain.
bool node_matches(const UdevRule& rule, const UdevNode& node) {
  for (const UdevKey& key : rule) {
    if (key.name == "SUBSYSTEMS" && !compare(key, node.subsystem)) return false;
    if (key.name == "ATTRS") {
      const auto attribute = node.attributes.find(key.attribute);
      // A node that lacks the attribute fails the key, even with "!=".
      if (attribute == node.attributes.end() || !compare(key, attribute->second)) return false;
    }
  }
  return true;
}

bool rule_matches(const UdevRule& rule, const std::string& action,
                  const std::vector<UdevNode>& chain) {
  for (const UdevKey& key : rule) {
    if (key.name == "ACTION" && !compare(key, action)) return false;
    if (key.name == "SUBSYSTEM" && !compare(key, chain.front().subsystem)) return false;
  }
  const bool has_parent_keys = std::any_of(rule.begin(), rule.end(), [](const UdevKey& key) {
    return key.name == "SUBSYSTEMS" || key.name == "ATTRS";
  });
  // The device itself is searched along with its parents. A rule with no parent keys, such as a
  // lone LABEL, needs no such node.
  return !has_parent_keys || std::any_of(chain.begin(), chain.end(), [&](const UdevNode& node) {
    return node_matches(rule, node);
  });
}

void check_known(const UdevKey& key) {
  static const std::set<std::string> match_keys = {"ACTION", "SUBSYSTEM", "SUBSYSTEMS", "ATTRS"};
  const bool known = (match_keys.contains(key.name) && is_match_op(key)) ||
                     (key.name == "ENV" && key.op == "=") ||
                     (key.name == "TAG" && key.op == "+=") ||
                     ((key.name == "GOTO" || key.name == "LABEL") && key.op == "=");
  if (!known) throw std::runtime_error("key not checked here: " + key.name + key.op);
}

std::string goto_target(const UdevRule& rule) {
  for (const UdevKey& key : rule) {
    if (key.name == "GOTO") return key.value;
  }
  return "";
}

// udev jumps forward only.
std::size_t label_index(const std::vector<UdevRule>& rules, std::size_t from,
                        const std::string& label) {
  // Starting past the current rule means a label on the same or an earlier rule throws, so jumps
  // cannot loop.
  for (std::size_t i = from + 1; i < rules.size(); ++i) {
    for (const UdevKey& key : rules[i]) {
      if (key.name == "LABEL" && key.value == label) return i;
    }
  }
  throw std::runtime_error("GOTO without its LABEL: " + label);
}

}  // namespace

std::vector<UdevRule> parse_udev_rules(std::string_view text) {
  std::vector<UdevRule> rules;
  for (const std::string& line : logical_lines(text)) rules.push_back(parse_rule(line));
  return rules;
}

bool udev_glob_matches(std::string_view patterns, const std::string& value) {
  std::size_t start = 0;
  for (;;) {
    // min turns npos into the end of the string, which marks the last alternative. With "tty|usb"
    // and the value "usb", "tty" fails first, then start moves to 4 and "usb" matches.
    const std::size_t end = std::min(patterns.find('|', start), patterns.size());
    const std::string pattern(patterns.substr(start, end - start));
    if (::fnmatch(pattern.c_str(), value.c_str(), 0) == 0) return true;
    if (end == patterns.size()) return false;
    start = end + 1;
  }
}

UdevOutcome apply_udev_rules(const std::vector<UdevRule>& rules, const std::string& action,
                             const std::vector<UdevNode>& chain) {
  // Checks the whole set first, so an unmodelled key throws even in a rule that would not match.
  for (const UdevRule& rule : rules) std::for_each(rule.begin(), rule.end(), check_known);
  UdevOutcome outcome;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const UdevRule& rule = rules[i];
    if (!rule_matches(rule, action, chain)) continue;
    for (const UdevKey& key : rule) {
      // A later rule overwrites an ENV value, while tags accumulate.
      if (key.name == "ENV" && key.op == "=") outcome.env[key.attribute] = key.value;
      if (key.name == "TAG") outcome.tags.insert(key.value);
    }
    if (const std::string label = goto_target(rule); !label.empty()) {
      i = label_index(rules, i, label);
    }
  }
  return outcome;
}

}  // namespace zarnu
