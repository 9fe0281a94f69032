#include "update/flash_attempts.hpp"

namespace zarnu {

namespace {

// bossac gives up on a silent loader within a second; the loader gets as long again.
constexpr std::chrono::milliseconds kPauseBeforeAttempt{1000};

}  // namespace

// A tool that died of a signal may have lost what it had not yet flushed, "Erase flash" among
// it: only a tool that ended on its own has said all it did.
bool failed_before_flash(const FlashToolRun& run) { return run.status > 0 && !run.flash_begun; }

FlashToolRun run_flash_attempts(UpdateReporter& report, const Platform& platform,
                                const std::vector<std::string>& argv, const std::string& port,
                                const ToolFiles& files, std::chrono::milliseconds silence_limit,
                                std::chrono::milliseconds time_limit) {
  for (int attempt = 1;; ++attempt) {
    report.log("Befehl: bossac --port=" + port + " ...");
    check_port_access(platform.access, port);
    const FlashToolRun run =
        run_flash_tool(report, platform.tool, argv, files, silence_limit, time_limit);
    if (attempt == kFlashAttempts || !failed_before_flash(run)) return run;
    report.log("\nDer Update-Port antwortet noch nicht: Versuch " + std::to_string(attempt + 1) +
               " von " + std::to_string(kFlashAttempts) + " in 1 Sekunde...");
    platform.clock.sleep(kPauseBeforeAttempt);
  }
}

}  // namespace zarnu
