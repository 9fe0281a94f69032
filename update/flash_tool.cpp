#include "update/flash_tool.hpp"

#include <stdexcept>

#include "ui/text.hpp"
#include "update/flash_arguments.hpp"
#include "update/flash_progress.hpp"
#include "update/line_splitter.hpp"
#include "update/loader_hint.hpp"

namespace {

using namespace std::chrono_literals;

// bossac with -d prints a line per page; no healthy run is silent for anywhere near this long.
constexpr ToolLimits kFlashLimits{30s};
// The help text is a few kilobytes; a tool that prints more is not read further.
constexpr ToolLimits kHelpLimits{30s, 64 * 1024};

std::string help_text(ToolRunner& tool, const std::string& bossac) {
  std::string help;
  tool.run(
      {bossac, "--help"}, [&](std::string_view chunk) { help.append(chunk); }, kHelpLimits);
  return help;
}

}  // namespace

LogLine tool_log_line(std::string_view raw_line) {
  const std::string line = text::to_valid_utf8(raw_line);
  return LogLine{std::string(text::trim(line)), flash_progress(line)};
}

FlashToolRun run_flash_tool(UpdateReporter& report, const Platform& platform,
                            const std::string& bossac, const std::string& bin_file,
                            const std::string& bootloader_port) {
  report.log("Befehl: bossac --port=" + bootloader_port + " ...");
  // bossac would only say that it found no device; the user needs to hear how to get the right.
  if (const std::optional<std::string> problem =
          platform.access.permission_problem(bootloader_port)) {
    throw std::runtime_error(*problem);
  }
  const std::vector<std::string> argv = flash_arguments(
      bossac_convention(help_text(platform.tool, bossac)), bossac, bin_file, bootloader_port);
  // Repaired per line, not per chunk, so that a character split across two reads survives.
  // The lines of one read are shown together: the tool prints thousands of them in bursts, and
  // a redraw per line would hold it back many times over.
  std::vector<LogLine> batch;
  bool no_device_found = false;
  LineSplitter lines([&](std::string_view raw_line) {
    batch.push_back(tool_log_line(raw_line));
    no_device_found = no_device_found || says_no_device_found(raw_line);
  });
  const auto show_batch = [&] {
    report.log_lines(batch);
    batch.clear();
  };
  const int status = platform.tool.run(
      argv,
      [&](std::string_view chunk) {
        lines.feed(chunk);
        show_batch();
      },
      kFlashLimits);
  lines.finish();
  show_batch();
  return {status, no_device_found};
}
