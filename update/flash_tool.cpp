#include "update/flash_tool.hpp"

#include <stdexcept>

#include "text/text.hpp"
#include "update/flash_progress.hpp"
#include "update/line_splitter.hpp"
#include "update/loader_hint.hpp"
#include "update/messages.hpp"

namespace zarnu {

namespace {

// The help text is a few kilobytes; a tool that prints more is not read further.
constexpr std::size_t kHelpOutputLimit = 64 * 1024;
// Of what a broken tool said, the box shows this much.
constexpr std::size_t kShownWordsLimit = 600;

// bossac ends its help with status 1 (0 would do as well); a loader that cannot find a library
// says 127, a crash is a signal.
bool help_status(int status) { return status == 0 || status == 1; }

std::string shown_words(std::string_view output) {
  const std::string valid = text::to_valid_utf8(output.substr(0, kShownWordsLimit));
  std::string words(text::trim(valid));
  if (output.size() > kShownWordsLimit) words += " …";
  return words.empty() ? "(keine Ausgabe)" : words;
}

}  // namespace

BossacConvention probe_flash_tool(ToolRunner& tool, const ToolFiles& files,
                                  std::chrono::milliseconds silence_limit,
                                  std::chrono::milliseconds time_limit) {
  std::string help;
  int status = 0;
  try {
    status = tool.run(
        {files.bossac, "--help"}, [&](std::string_view chunk) { help.append(chunk); },
        ToolLimits{silence_limit, kHelpOutputLimit, time_limit, files.inherited});
  } catch (const ToolSilentError&) {
    throw ToolProbeError(std::string(kToolProbeHung));
  } catch (const ToolTooSlowError&) {
    throw ToolProbeError(std::string(kToolProbeHung));
  }
  const std::optional<BossacConvention> convention = bossac_convention(help);
  if (!help_status(status) || !convention) {
    throw ToolProbeError(tool_probe_failed_text(status, shown_words(help)));
  }
  return *convention;
}

void check_port_access(PortAccess& access, const std::string& device) {
  if (const std::optional<std::string> problem = access.permission_problem(device)) {
    throw std::runtime_error(*problem);
  }
}

// "Erase flash" and "Write 170472 bytes to flash (2664 pages)" in every version, and with -d the
// call that erases; what comes before them only reads the chip or fills its RAM.
bool says_flash_begun(std::string_view tool_line) {
  const std::string_view line = text::trim(tool_line);
  return line.starts_with("Erase flash") || line.starts_with("chipErase(") ||
         (line.starts_with("Write ") && line.find(" to flash") != std::string_view::npos);
}

LogLine tool_log_line(std::string_view raw_line) {
  const std::string line = text::to_valid_utf8(raw_line);
  return LogLine{std::string(text::trim(line)), flash_progress(line)};
}

FlashToolRun run_flash_tool(UpdateReporter& report, ToolRunner& tool,
                            const std::vector<std::string>& argv, const ToolFiles& files,
                            std::chrono::milliseconds silence_limit,
                            std::chrono::milliseconds time_limit) {
  // Repaired per line, not per chunk, so that a character split across two reads survives.
  // The lines of one read are shown together: the tool prints thousands of them in bursts, and
  // a redraw per line would hold it back many times over.
  std::vector<LogLine> batch;
  bool no_device_found = false;
  bool flash_begun = false;
  LineSplitter lines([&](std::string_view raw_line) {
    batch.push_back(tool_log_line(raw_line));
    no_device_found = no_device_found || says_no_device_found(raw_line);
    flash_begun =
        flash_begun || batch.back().progress.has_value() || says_flash_begun(batch.back().text);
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
  return {status, no_device_found, flash_begun};
}

}  // namespace zarnu
