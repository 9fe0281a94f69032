#include "sim/usb_options.hpp"

#include <charconv>

namespace zarnu::sim {

const char kUsbUsage[] =
    "usage: watch-usb-sim [--gadgetfs DIR] [--controller NAME] [--dump FLASH]\n"
    "                     [--start-in-loader] [--serial TEXT]\n"
    "                     [--app-product TEXT] [--loader-product TEXT]\n"
    "                     [--loader-delay-ms N] [--deaf-ms N]\n"
    "                     [--leave-after-writes N] [--away-ms N] [--hold-app-port]\n"
    "The simulated watch as a USB device, on a device controller served by gadgetfs.\n"
    "  --gadgetfs DIR          where gadgetfs is mounted (default: /dev/gadget)\n"
    "  --controller NAME       the controller's file there (default: the only one)\n"
    "  --dump FLASH            write the 256 KB flash to FLASH at every reset and at exit\n"
    "  --start-in-loader       begin with an erased application, in the loader\n"
    "  --serial TEXT           the serial number (default: QV7-0001)\n"
    "  --app-product TEXT, --loader-product TEXT\n"
    "                          the product strings (default: QV7 Zero Watch, QV7 BOSSA Loader)\n"
    "  --loader-delay-ms N     the loader connects N ms after the watch left the bus\n"
    "  --deaf-ms N             the loader ignores what it receives for N ms from its first byte\n"
    "  --leave-after-writes N  leave the bus after N page writes, as an unplugged cable does "
    "(once)\n"
    "  --away-ms N             and come back N ms later (default: 2000)\n"
    "  --hold-app-port         keep the watch's port open over its reset, so that the kernel\n"
    "                          gives the loader another name\n"
    "Events, one line each on stdout: READY, APP, LOADER (connected), CONFIGURED,\n"
    "LINE-CODING BAUD, LINES VALUE, TOUCH, GONE, HEARD KIND BYTES (the first bytes of each\n"
    "connection), ERASE, WRITE (the first page write after an erase), RESET, UNPLUGGED.\n";

namespace {

template <typename Number>
Number parse_number(std::string_view name, std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError("--" + std::string(name) + " wants a number, not '" + std::string(text) + "'");
  }
  return value;
}

}  // namespace

UsbOptions parse_usb_options(std::span<const std::string_view> arguments) {
  UsbOptions options;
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
    const auto value = [&]() -> std::string_view {
      if (attached) return *attached;
      if (++i == arguments.size()) throw UsageError("--" + std::string(name) + " wants a value");
      return arguments[i];
    };
    const auto flag = [&](bool& target) {
      if (attached) throw UsageError("--" + std::string(name) + " takes no value");
      target = true;
    };

    if (name == "gadgetfs") {
      options.gadgetfs = value();
    } else if (name == "controller") {
      options.controller = value();
    } else if (name == "dump") {
      options.dump_file = value();
    } else if (name == "start-in-loader") {
      flag(options.start_in_loader);
    } else if (name == "serial") {
      options.serial = value();
    } else if (name == "app-product") {
      options.app_product = value();
    } else if (name == "loader-product") {
      options.loader_product = value();
    } else if (name == "loader-delay-ms") {
      options.loader_delay_ms = parse_number<std::uint32_t>(name, value());
    } else if (name == "deaf-ms") {
      options.deaf_ms = parse_number<std::uint32_t>(name, value());
    } else if (name == "leave-after-writes") {
      options.leave_after_writes = parse_number<std::uint64_t>(name, value());
    } else if (name == "away-ms") {
      options.away_ms = parse_number<std::uint32_t>(name, value());
    } else if (name == "hold-app-port") {
      flag(options.hold_app_port);
    } else if (name == "help") {
      flag(options.help);
    } else {
      throw UsageError("unknown option --" + std::string(name));
    }
  }
  return options;
}

}  // namespace zarnu::sim
