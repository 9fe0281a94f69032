#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/options.hpp"

namespace zarnu::sim {

// The value of one option on the command line: attached ("--name=VALUE") or the next word.
class OptionValue {
 public:
  OptionValue(std::string_view name, std::optional<std::string_view> attached,
              std::span<const std::string_view> arguments, std::size_t& index)
      : name_(name), attached_(attached), arguments_(arguments), index_(index) {}

  std::string_view text() {
    if (attached_) return *attached_;
    if (++index_ == arguments_.size())
      throw UsageError("--" + std::string(name_) + " wants a value");
    return arguments_[index_];
  }

  // An option that takes no value.
  void flag(bool& target) const {
    if (attached_) throw UsageError("--" + std::string(name_) + " takes no value");
    target = true;
  }

  template <typename Number>
  Number number() {
    const std::string_view digits = text();
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
      throw UsageError("--" + std::string(name_) + " wants a number, not '" + std::string(digits) +
                       "'");
    }
    return value;
  }

 private:
  std::string_view name_;
  std::optional<std::string_view> attached_;
  std::span<const std::string_view> arguments_;
  std::size_t& index_;
};

// Hands each "--name VALUE" or "--name=VALUE" to `handle` with the name without its dashes.
// Throws UsageError for a word that is no option.
inline void for_each_option(
    std::span<const std::string_view> arguments,
    const std::function<void(std::string_view name, OptionValue& value)>& handle) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> attached;
    if (!name.starts_with("--"))
      throw UsageError("unexpected argument '" + std::string(name) + "'");
    name.remove_prefix(2);
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      attached = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    OptionValue value(name, attached, arguments, i);
    handle(name, value);
  }
}

}  // namespace zarnu::sim
