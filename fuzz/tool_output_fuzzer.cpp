// The flash tool's output cut into reads in random places: the log lines, the progress values and
// what the run tells of the tool's output must be the same however the output was cut.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/check.hpp"
#include "tests/support/fake_platform.hpp"
#include "tests/update/recording_reporter.hpp"
#include "text/text.hpp"
#include "update/flash_tool.hpp"

namespace zarnu {

namespace {

struct Reported {
  std::vector<std::string> logged;
  std::vector<double> progress;
  bool no_device_found;
  bool operator==(const Reported&) const = default;
};

Reported run_with_reads(std::vector<std::string> reads) {
  test_support::FakeClock clock;
  test_support::FakeToolRunner tool(clock);
  tool.chunks = std::move(reads);
  update_test::RecordingReporter report;
  const FlashToolRun run =
      run_flash_tool(report, tool, {"bossac", "--port=/dev/ttyACM1"}, ToolFiles{},
                     std::chrono::seconds(30), std::chrono::minutes(10));
  return {report.logged, report.progress, run.no_device_found};
}

// What the log should get for the whole output, worked out another way: every line end made a
// line feed, then split there. A last line without an end counts unless it is empty.
std::vector<std::string> expected_log(std::string output) {
  std::vector<std::string> logged;
  for (std::size_t at = 0; (at = output.find("\r\n", at)) != std::string::npos; ++at) {
    output.erase(at, 1);
  }
  std::replace(output.begin(), output.end(), '\r', '\n');
  std::size_t from = 0;
  for (std::size_t end; (end = output.find('\n', from)) != std::string::npos; from = end + 1) {
    logged.emplace_back(text::trim(text::to_valid_utf8(output.substr(from, end - from))));
  }
  if (from < output.size())
    logged.emplace_back(text::trim(text::to_valid_utf8(output.substr(from))));
  return logged;
}

std::vector<std::string> cut_at(std::string_view output, std::vector<std::size_t> cuts) {
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::string> reads;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    reads.emplace_back(output.substr(from, cut - from));
    from = cut;
  }
  reads.emplace_back(output.substr(from));
  return reads;
}

std::vector<std::string> byte_by_byte(std::string_view output) {
  std::vector<std::string> reads;
  for (const char byte : output) reads.emplace_back(1, byte);
  return reads;
}

int test_one_input(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::uint16_t> raw_cuts(input.ConsumeIntegralInRange<std::size_t>(0, 16));
  for (std::uint16_t& cut : raw_cuts) cut = input.ConsumeIntegral<std::uint16_t>();
  const std::string output = input.ConsumeRemainingBytesAsString();
  std::vector<std::size_t> cuts;
  for (const std::uint16_t cut : raw_cuts) cuts.push_back(cut % (output.size() + 1));

  const Reported whole = run_with_reads({output});
  check(whole.logged == expected_log(output), "the lines are those the line ends make");
  for (const std::string& line : whole.logged) {
    check(text::is_valid_utf8(line), "every log line is valid UTF-8");
    check(line.find_first_of("\r\n") == std::string::npos, "no line end inside a log line");
  }
  check(run_with_reads(cut_at(output, cuts)) == whole, "random reads report as one read");
  check(run_with_reads(byte_by_byte(output)) == whole, "single bytes report as one read");
  return 0;
}

}  // namespace

}  // namespace zarnu

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zarnu::test_one_input(data, size);
}
