/*
 * Turns the command line of the USB simulator into a UsbOptions and holds the usage text for it.
 * Parsing starts from the defaults in UsbOptions; for_each_option hands the callback a name
 * without its dashes and a value object, and the matching branch reads that value as text, as a
 * number of the field's width or as a flag. Options that work together, such as leave-after-writes
 * and away-ms, are not checked against each other here.
 */
#include "sim/usb_options.hpp"

#include "sim/option_words.hpp"

namespace zarnu::sim {

// The header's extern declaration gives this const array external linkage. The defaults quoted
// here repeat those in UsbOptions and, for the products, in simulator.hpp, so they must change
// together.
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

UsbOptions parse_usb_options(std::span<const std::string_view> arguments) {
  UsbOptions options;
  for_each_option(arguments, [&](std::string_view name, OptionValue& value) {
    if (name == "gadgetfs") {
      options.gadgetfs = value.text();
    } else if (name == "controller") {
      options.controller = value.text();
    } else if (name == "dump") {
      options.dump_file = value.text();
    } else if (name == "start-in-loader") {
      value.flag(options.start_in_loader);
    } else if (name == "serial") {
      // Length is not checked here: string_of throws above 126 characters, once the host asks for
      // the string.
      options.serial = value.text();
    } else if (name == "app-product") {
      options.app_product = value.text();
    } else if (name == "loader-product") {
      options.loader_product = value.text();
    } else if (name == "loader-delay-ms") {
      options.loader_delay_ms = value.number<std::uint32_t>();
    } else if (name == "deaf-ms") {
      // With 500, data first heard at time t is dropped until t + 500 ms; 0 drops nothing.
      options.deaf_ms = value.number<std::uint32_t>();
    } else if (name == "leave-after-writes") {
      // Unset means never, while 0 is met by the first data the loader handles, even without a
      // page write.
      options.leave_after_writes = value.number<std::uint64_t>();
    } else if (name == "away-ms") {
      options.away_ms = value.number<std::uint32_t>();
    } else if (name == "hold-app-port") {
      value.flag(options.hold_app_port);
    } else if (name == "help") {
      // Parsing goes on, so an unknown option after --help still throws.
      value.flag(options.help);
    } else {
      throw UsageError("unknown option --" + std::string(name));
    }
  });
  return options;
}

}  // namespace zarnu::sim
