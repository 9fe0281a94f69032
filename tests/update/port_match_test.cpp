#include "update/port_match.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnu {

namespace {

struct WatchCase {
  const char* name;
  std::vector<PortInfo> ports;
  std::optional<std::string> watch;
};

TEST(PortMatch, FindsTheWatchByItsDescription) {
  const std::vector<WatchCase> cases = {
      {"first of two matching ports",
       {{"/dev/ttyS0", "ttyS0"},
        {"/dev/ttyACM0", "Arduino Zero"},
        {"/dev/ttyACM1", "Arduino Zero"}},
       "/dev/ttyACM0"},
      {"zero in any case", {{"/dev/ttyACM3", "QV7 ZeRo Serial"}}, "/dev/ttyACM3"},
      {"arduino in any case", {{"COM4", "ARDUINO Serial"}}, "COM4"},
      {"loader words do not name the watch", {{"/dev/ttyACM0", "BOSSA loader"}}, std::nullopt},
      {"named only by its bus",
       {{"COM3", "Kommunikationsanschluss (COM3)"},
        {"COM5", "USB Serial Device (COM5)", "Arduino Zero"}},
       "COM5"},
      {"a bus description without the words",
       {{"COM5", "Serielles USB-Gerät (COM5)", "QV7 Charger"}},
       std::nullopt},
      {"no port at all", {}, std::nullopt},
  };
  for (const WatchCase& c : cases) EXPECT_EQ(find_watch_port(c.ports), c.watch) << c.name;
}

struct LoaderCase {
  const char* name;
  std::vector<PortInfo> ports;
  std::optional<std::string> loader;
};

TEST(PortMatch, FindsTheLoaderOnlyAmongNewPorts) {
  const std::string watch = "/dev/ttyACM0";
  const std::string other_board = "/dev/ttyACM5";
  const std::vector<PortInfo> before = {
      {"/dev/ttyS0", "ttyS0"}, {watch, "Arduino Zero"}, {other_board, "Arduino Zero"}};
  const std::vector<LoaderCase> cases = {
      {"the watch's port back under its own name", {{watch, "Arduino Zero"}}, std::nullopt},
      {"a new port named bossa",
       {{watch, "Arduino Zero"}, {"/dev/ttyACM1", "Bossa Program Port"}},
       "/dev/ttyACM1"},
      {"a new port named arduino", {{"/dev/ttyACM2", "arduino bootloader"}}, "/dev/ttyACM2"},
      {"zero alone does not name the loader", {{"/dev/ttyACM1", "Zero"}}, std::nullopt},
      {"a new port named bossa by its bus",
       {{"COM6", "Serielles USB-Gerät (COM6)", "Bossa Program Port"}},
       "COM6"},
      {"first of two", {{"/dev/ttyACM2", "BOSSA"}, {"/dev/ttyACM1", "BOSSA"}}, "/dev/ttyACM2"},
      {"a second board present before and after the reset",
       {{"/dev/ttyS0", "ttyS0"}, {other_board, "Arduino Zero"}},
       std::nullopt},
      {"a second board before the new loader",
       {{other_board, "Arduino Zero"}, {"/dev/ttyACM1", "BOSSA"}},
       "/dev/ttyACM1"},
  };
  for (const LoaderCase& c : cases) {
    EXPECT_EQ(find_loader_port(c.ports, before), c.loader) << c.name;
  }
}

TEST(PortMatch, ListsEveryLoaderLikePortInOrder) {
  const std::vector<PortInfo> ports = {{"/dev/ttyS0", "ttyS0"},
                                       {"/dev/ttyACM2", "BOSSA"},
                                       {"/dev/ttyACM0", "Arduino Zero"},
                                       {"/dev/ttyACM1", "bossa program port"}};
  EXPECT_EQ(find_loader_ports(ports, {}),
            (std::vector<std::string>{"/dev/ttyACM2", "/dev/ttyACM0", "/dev/ttyACM1"}));
  EXPECT_EQ(find_loader_ports(ports, {{"/dev/ttyACM0", "Arduino Zero"}}),
            (std::vector<std::string>{"/dev/ttyACM2", "/dev/ttyACM1"}));
}

struct WatchStillCase {
  const char* name;
  std::vector<PortInfo> ports;
  bool still_the_watch;
};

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
