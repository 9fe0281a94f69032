#include "update/flash_tool.hpp"

#include <stdexcept>

#include "text/text.hpp"
#include "update/flash_progress.hpp"
#include "update/line_splitter.hpp"
#include "update/loader_hint.hpp"

namespace zarnu {

namespace {

// The help text is a few kilobytes; a tool that prints more is not read further.
constexpr std::size_t kHelpOutputLimit = 64 * 1024;

}  // namespace

BossacConvention probe_flash_tool(ToolRunner& tool, const FlashFilePaths& files,
                                  std::chrono::milliseconds silence_limit,
                                  std::chrono::milliseconds time_limit) {
  std::string help;
  tool.run(
      {files.bossac, "--help"}, [&](std::string_view chunk) { help.append(chunk); },
      ToolLimits{silence_limit, kHelpOutputLimit, time_limit, files.inherited});
  return bossac_convention(help);
}

void check_port_access(PortAccess& access, const std::string& device) {
  if (const std::optional<std::string> problem = access.permission_problem(device)) {
    throw std::runtime_error(*problem);
  }
}

LogLine tool_log_line(std::string_view raw_line) {
  const std::string line = text::to_valid_utf8(raw_line);
  return LogLine{std::string(text::trim(line)), flash_progress(line)};
}

FlashToolRun run_flash_tool(UpdateReporter& report, ToolRunner& tool,
                            const std::vector<std::string>& argv, const FlashFilePaths& files,
                            std::chrono::milliseconds silence_limit,
                            std::chrono::milliseconds time_limit) {
  // Repaired per line, not per chunk, so that a character split across two reads survives.
  // The lines of one read are shown together: the tool prints thousands of them in bursts, and
  // a redraw per line would hold it back many times over.
  std::vector<LogLine> batch;
  bool no_device_found = false;
  bool progress_reported = false;
  LineSplitter lines([&](std::string_view raw_line) {
    batch.push_back(tool_log_line(raw_line));
    no_device_found = no_device_found || says_no_device_found(raw_line);
    progress_reported = progress_reported || batch.back().progress.has_value();
  });
  const auto show_batch = [&] {
    report.log_lines(batch);
    batch.clear();
  };
  const ToolLimits limits{
      .silence_limit = silence_limit, .time_limit = time_limit, .inherited = files.inherited};
  const auto show_rest = [&] {
    lines.finish();
    show_batch();
  };
  int status = 0;
  try {
    status = tool.run(
        argv,
        [&](std::string_view chunk) {
          lines.feed(chunk);
          show_batch();
        },
        limits);
  } catch (...) {
    // A tool stopped at a limit may have printed its last words without a line end.
    show_rest();
    throw;
  }
  show_rest();
  return {status, no_device_found, progress_reported};
}

}  // namespace zarnu
