/*
 * Turns the simulator's command line into an Options value and holds the usage text. parse_options
 * gives the words to for_each_option, which splits each option into a name and an OptionValue; a
 * chain of comparisons then picks the field, and the OptionValue yields a converted value or sets
 * a flag. A field whose option is absent keeps its default from Options. Refused words and values
 * end in UsageError, so the caller gets a complete Options or an exception. The check for the
 * required option waits until all words are read, because options may come in any order.
 */
#include "sim/options.hpp"

#include <string>

#include "sim/option_words.hpp"

namespace zarnu::sim {

// parse_options never prints this; it only sets `help` and leaves the rest to its caller. The
// defaults of 8 KB and Feather M0 (UF2) are written out by hand and repeat the initializers in
// Options, so change both together.
const char kUsage[] =
    "usage: watch-sim --ports-file FILE [--link-dir DIR] [--dump FLASH] [--start-in-loader]\n"
    "                 [--bootprot KB] [--exit-with-parent]\n"
    "                 [--corrupt-write] [--silent-after N] [--no-extensions]\n"
    "                 [--reply-delay-ms N] [--loader-delay-ms N] [--deaf-ms N]\n"
    "                 [--other-device-after-ms N] [--other-device-name NAME]\n"
    "                 [--other-device-description TEXT] [--other-device-dump FILE]\n"
    "                 [--erase-delay-ms N] [--write-delay-ms N]\n"
    "                 [--app-name NAME] [--app-description TEXT]\n"
    "                 [--loader-name NAME] [--loader-description TEXT]\n"
    "  --ports-file FILE   keep FILE listing the present ports: DEVICE<TAB>DESCRIPTION\n"
    "  --link-dir DIR      where the port links live (default: a new temporary directory)\n"
    "  --dump FLASH        write the 256 KB flash to FLASH at every reset and at exit\n"
    "  --start-in-loader   begin with an erased application, so only the loader port exists\n"
    "  --bootprot KB       boot-protected flash: 0, 1, 2, 4, 8 (default), 16 or 32\n"
    "  --exit-with-parent  exit (cleanly) when the parent process dies\n"
    "  --corrupt-write     invert one byte of the first flash page written\n"
    "  --silent-after N    the loader hangs after N commands\n"
    "  --no-extensions     the loader does not offer the X, Y and Z commands\n"
    "  --reply-delay-ms N  hold every reply back N ms\n"
    "  --loader-delay-ms N the loader's port appears N ms after the watch's port vanished\n"
    "                      (default: 300, as a host enumerates it; a new driver takes 10-30 s)\n"
    "  --deaf-ms N         the loader drops what it receives for N ms after its port appeared\n"
    "  --other-device-after-ms N\n"
    "                      N ms after the watch's port vanished, another device that answers\n"
    "                      nothing takes its name (or --other-device-name) and is listed with\n"
    "                      --other-device-description (default: Feather M0 (UF2))\n"
    "  --other-device-dump FILE\n"
    "                      keep every byte the other device receives in FILE\n"
    "  --erase-delay-ms N  a slow chip erase: its reply comes N ms later still\n"
    "  --write-delay-ms N  slow page writes: each one's reply comes N ms later still\n"
    "  --app-name NAME, --loader-name NAME\n"
    "                      file name of the port's link (default: ttyACM0 for both, as Linux\n"
    "                      gives the loader the watch's name again; Windows gives it another)\n"
    "  --app-description TEXT, --loader-description TEXT\n"
    "                      the port's description in the ports file\n"
    "Events, one line each on stdout: READY, APP PATH, LOADER PATH, GONE PATH, OTHER PATH,\n"
    "TOUCH, ERASE, WRITE (the first page write after an erase), RESET,\n"
    "NO-HANGUP (closed at 1200 baud without HUPCL: DTR stayed up, no reset).\n";

namespace {

std::uint32_t parse_bootprot(std::uint32_t kb) {
  // kb & (kb - 1) clears the lowest set bit and leaves 0 just for a power of two: 8 & 7 is 0, but
  // 12 & 11 is 8, so 12 is refused. The bound stops larger powers such as 64.
  if (kb != 0 && (kb > 32 || (kb & (kb - 1)) != 0)) {
    throw UsageError("--bootprot takes 0, 1, 2, 4, 8, 16 or 32");
  }
  return kb;
}

// A link name stays inside the link directory.
std::string parse_link_name(std::string_view name, std::string_view text) {
  // The simulator joins this name to the link directory with operator/. There "a/b" would land in
  // a subdirectory, "/tmp/x" would replace the directory altogether, and an empty name, "." or
  // ".." would mean a directory instead of a link.
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string_view::npos) {
    throw UsageError("--" + std::string(name) + " wants a file name, not '" + std::string(text) +
                     "'");
  }
  return std::string(text);
}

}  // namespace

Options parse_options(std::span<const std::string_view> arguments) {
  Options options;
  // Runs once per option in command-line order, so the last of several equal options wins. Without
  // an attached value, text() and number() advance the shared word index: a branch must call one
  // of them exactly once, or it would swallow the next option or leave its own value to be read as
  // one.
  for_each_option(arguments, [&](std::string_view name, OptionValue& value) {
    if (name == "ports-file") {
      // text() takes the next word whatever it looks like, so a value may itself begin with
      // dashes.
      options.ports_file = value.text();
    } else if (name == "link-dir") {
      options.link_dir = value.text();
    } else if (name == "dump") {
      options.dump_file = value.text();
    } else if (name == "start-in-loader") {
      value.flag(options.start_in_loader);
    } else if (name == "bootprot") {
      // number() wants the whole word to be an unsigned decimal that fits the type: "8k", "-8" and
      // an empty value fail there, before parse_bootprot sees them.
      options.boot_protected_kb = parse_bootprot(value.number<std::uint32_t>());
    } else if (name == "exit-with-parent") {
      value.flag(options.exit_with_parent);
    } else if (name == "corrupt-write") {
      value.flag(options.corrupt_write);
    } else if (name == "silent-after") {
      // Zero is not the same as leaving the option out: with 0 the loader hangs from its very
      // first command.
      options.silent_after = value.number<std::uint64_t>();
    } else if (name == "no-extensions") {
      value.flag(options.no_extensions);
    } else if (name == "reply-delay-ms") {
      options.reply_delay_ms = value.number<std::uint32_t>();
    } else if (name == "loader-delay-ms") {
      // An explicit 0 plugs the loader port without delay, while an absent option selects the
      // simulator's built-in enumeration delay.
      options.loader_delay_ms = value.number<std::uint32_t>();
    } else if (name == "deaf-ms") {
      options.deaf_ms = value.number<std::uint32_t>();
    } else if (name == "other-device-after-ms") {
      options.other_device_after_ms = value.number<std::uint32_t>();
    } else if (name == "other-device-name") {
      options.other_device_name = parse_link_name(name, value.text());
    } else if (name == "other-device-description") {
      options.other_device_description = value.text();
    } else if (name == "other-device-dump") {
      options.other_device_dump = value.text();
    } else if (name == "erase-delay-ms") {
      options.erase_delay_ms = value.number<std::uint32_t>();
    } else if (name == "write-delay-ms") {
      options.write_delay_ms = value.number<std::uint32_t>();
    } else if (name == "app-name") {
      options.app_name = parse_link_name(name, value.text());
    } else if (name == "loader-name") {
      options.loader_name = parse_link_name(name, value.text());
    } else if (name == "app-description") {
      options.app_description = value.text();
    } else if (name == "loader-description") {
      options.loader_description = value.text();
    } else if (name == "help") {
      // Parsing goes on after --help, so a bad option further along still throws.
      value.flag(options.help);
    } else {
      throw UsageError("unknown option --" + std::string(name));
    }
  });
  // --help alone must pass, hence the second condition. An empty "--ports-file=" counts as not
  // given.
  if (options.ports_file.empty() && !options.help) throw UsageError("--ports-file is required");
  return options;
}

}  // namespace zarnu::sim
