/*
 * Checks how serial ports are recognized by the words in their descriptions: as the watch, as its
 * loader, or as a loader that appeared after a reset. The find functions and lists_watch_at each
 * judge a single listing. PortsSinceReset is built from the listing before the reset, is then told
 * of each later one through note, and names the new loaders at the end.
 */
#include "update/port_match.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnu {

namespace {

using Devices = std::vector<std::string>;

struct WatchCase {
  const char* name;
  std::vector<PortInfo> ports;
  Devices watches;
};

TEST(PortMatch, FindsEveryPortThatLooksLikeTheWatch) {
  // Either "zero" or "arduino" is enough, in any case, in the description or in the bus's own
  // description. The result keeps the order of the listing, so ttyACM1 comes before ttyACM0.
  const std::vector<WatchCase> cases = {
      {"two matching ports, in order",
       {{"/dev/ttyS0", "ttyS0"},
        {"/dev/ttyACM1", "Arduino Zero"},
        {"/dev/ttyACM0", "QV7 Zero Watch"}},
       {"/dev/ttyACM1", "/dev/ttyACM0"}},
      {"zero in any case", {{"/dev/ttyACM3", "QV7 ZeRo Serial"}}, {"/dev/ttyACM3"}},
      {"arduino in any case", {{"COM4", "ARDUINO Serial"}}, {"COM4"}},
      {"loader words do not name the watch", {{"/dev/ttyACM0", "BOSSA loader"}}, {}},
      {"named only by its bus",
       {{"COM3", "Kommunikationsanschluss (COM3)"},
        {"COM5", "USB Serial Device (COM5)", "Arduino Zero"}},
       {"COM5"}},
      {"a bus description without the words",
       {{"COM5", "Serielles USB-Gerät (COM5)", "QV7 Charger"}},
       {}},
      {"no port at all", {}, {}},
  };
  for (const WatchCase& c : cases) EXPECT_EQ(find_watch_ports(c.ports), c.watches) << c.name;
}

// "Arduino" or "bossa" marks a loader, but "zero" alone does not. A port called "Arduino Zero"
// therefore passes both as the watch and as a loader.
TEST(PortMatch, ListsEveryLoaderLikePortInOrder) {
  const std::vector<PortInfo> ports = {
      {"/dev/ttyS0", "ttyS0"},
      {"/dev/ttyACM2", "BOSSA"},
      {"/dev/ttyACM0", "Arduino Zero"},
      {"/dev/ttyACM1", "zero alone is no loader"},
      {"COM6", "Serielles USB-Gerät (COM6)", "Bossa Program Port"}};
  EXPECT_EQ(find_loader_ports(ports), (Devices{"/dev/ttyACM2", "/dev/ttyACM0", "COM6"}));
}

struct SinceResetCase {
  const char* name;
  // The listings after the reset, in order.
  std::vector<std::vector<PortInfo>> listings;
  // What is expected after the last listing, not after each one.
  Devices loaders;
};

TEST(PortMatch, TakesALoaderThatIsNewSinceTheReset) {
  const std::string watch = "/dev/ttyACM0";
  const std::string other_board = "/dev/ttyACM5";
  const PortInfo watch_app{watch, "QV7 Zero Watch"};
  const PortInfo watch_loader{watch, "QV7 BOSSA Loader"};
  // The second board already looks like a loader here, so it must never be taken for the watch's
  // loader later on.
  const std::vector<PortInfo> before = {
      {"/dev/ttyS0", "ttyS0"}, watch_app, {other_board, "Arduino Zero Bootloader"}};
  // The port's name alone settles nothing, since the watch may return under its old one. What
  // counts is that the last listing shows a loader there which was not there before the reset:
  // ttyACM0 changes from "QV7 Zero Watch" to "QV7 BOSSA Loader" and is taken, while ttyACM5 keeps
  // its description and is not.
  const std::vector<SinceResetCase> cases = {
      {"back under the watch's name, as the loader, before the first look",
       {{{"/dev/ttyS0", "ttyS0"}, watch_loader, {other_board, "Arduino Zero Bootloader"}}},
       {watch}},
      {"back under the watch's name after a look that missed it",
       {{{"/dev/ttyS0", "ttyS0"}}, {watch_loader}},
       {watch}},
      {"gone and back as the application: named like the watch, no loader", {{}, {watch_app}}, {}},
      {"the watch's port as it was", {{watch_app}, {watch_app}}, {}},
      {"back under its name with the watch's words and a loader's",
       {{}, {{watch, "Arduino Zero"}}},
       {watch}},
      {"named bossa by its bus only after the reset",
       {{{watch, "QV7 Zero Watch", "QV7 BOSSA"}}},
       {watch}},
      {"a new name", {{watch_app, {"/dev/ttyACM1", "Bossa Program Port"}}}, {"/dev/ttyACM1"}},
      {"another device took the name", {{{watch, "Feather M0 (UF2)"}}}, {}},
      {"a second board in its loader, before and after the reset",
       {{{other_board, "Arduino Zero Bootloader"}}, {{other_board, "Arduino Zero Bootloader"}}},
       {}},
      {"a second board before the new loader",
       {{{other_board, "Arduino Zero Bootloader"}, {"/dev/ttyACM1", "BOSSA"}}},
       {"/dev/ttyACM1"}},
      {"two new loaders, in the listing's order",
       {{{"/dev/ttyACM2", "BOSSA"}, {"/dev/ttyACM1", "BOSSA"}}},
       {"/dev/ttyACM2", "/dev/ttyACM1"}},
      {"a loader that was new stays new", {{watch_loader}, {watch_loader}}, {watch}},
      {"a loader that went again", {{watch_loader}, {}}, {}},
  };
  for (const SinceResetCase& c : cases) {
    // Each case gets a fresh object, because note builds up state from one listing to the next.
    PortsSinceReset since_reset(before);
    for (const std::vector<PortInfo>& listing : c.listings) since_reset.note(listing);
    EXPECT_EQ(since_reset.new_loader_ports(), c.loaders) << c.name;
  }
}

struct WatchStillCase {
  const char* name;
  std::vector<PortInfo> ports;
  bool still_the_watch;
};

// Both the device name and the words must fit: the right words on ttyACM1 do not count, nor does
// ttyACM0 with a description that lacks them.
TEST(PortMatch, TellsWhetherTheWatchsPortStillNamesTheWatch) {
  const std::vector<WatchStillCase> cases = {
      {"back under its name", {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "Arduino Zero"}}, true},
      {"named by its bus", {{"/dev/ttyACM0", "USB Serial Device", "QV7 Zero"}}, true},
      {"gone", {{"/dev/ttyS0", "ttyS0"}}, false},
      {"gone, the words on another port", {{"/dev/ttyACM1", "Arduino Zero"}}, false},
      {"taken by another device", {{"/dev/ttyACM0", "Feather M0 (UF2)"}}, false},
      {"taken by a loader", {{"/dev/ttyACM0", "BOSSA"}}, false},
  };
  for (const WatchStillCase& c : cases) {
    EXPECT_EQ(lists_watch_at(c.ports, "/dev/ttyACM0"), c.still_the_watch) << c.name;
  }
}

}  // namespace

}  // namespace zarnu
