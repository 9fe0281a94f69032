// The flash tool's run: its output streams into the log and its percentages into the bar.
#include <stdexcept>

#include "app/app.hpp"
#include "platform/serial_ports.hpp"
#include "ui/utf8.hpp"
#include "update/flash_arguments.hpp"
#include "update/flash_progress.hpp"
#include "update/line_splitter.hpp"
#include "update/white_space.hpp"

namespace {

std::string help_text(ToolRunner& tool, const std::string& bossac) {
  std::string help;
  tool.run({bossac, "--help"}, [&](std::string_view chunk) { help.append(chunk); });
  return help;
}

}  // namespace

int KV510FlasherGUI::run_flash_tool(const std::string& bossac, const std::string& bin_file,
                                    const std::string& bootloader_port) {
  log("Befehl: bossac --port=" + bootloader_port + " ...");
  // bossac would only say that it found no device; the user needs to hear how to get the right.
  if (const std::optional<std::string> problem = port_permission_problem(bootloader_port)) {
    throw std::runtime_error(*problem);
  }
  const std::vector<std::string> argv = flash_arguments(
      bossac_convention(help_text(platform.tool, bossac)), bossac, bin_file, bootloader_port);
  // Repaired per line, not per chunk, so that a character split across two reads survives.
  // The lines of one read are shown together: the tool prints thousands of them in bursts, and
  // a redraw per line would hold it back many times over.
  std::vector<LogLine> batch;
  LineSplitter lines([&batch](std::string_view raw_line) {
    std::string line = text::to_valid_utf8(raw_line);
    std::optional<double> value = flash_progress(line);
    batch.push_back({std::string(text::trim(line)), value});
  });
  const auto show_batch = [&] {
    log_lines(batch);
    batch.clear();
  };
  const int status = platform.tool.run(argv, [&](std::string_view chunk) {
    lines.feed(chunk);
    show_batch();
  });
  lines.finish();
  show_batch();
  return status;
}
