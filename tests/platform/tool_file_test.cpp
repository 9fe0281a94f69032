// The files a tool inherits: at the numbers it is told, whatever numbers they have here, and as
// sealed copies in memory that nothing can change and that the kernel may refuse to run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/files.hpp"
#include "platform/system_platform.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string output_of(const std::vector<std::string>& argv, const ToolLimits& limits) {
  std::string output;
  SystemToolRunner().run(
      argv, [&](std::string_view chunk) { output += chunk; }, limits);
  return output;
}

UniqueFd opened(const fs::path& file) {
  return UniqueFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
}

// Two descriptors that each go to the other's number: handing one down must not overwrite the
// other before it is handed down too.
TEST(InheritedFiles, ReachTheToolAtTheirNumbersEvenWhenTheNumbersCross) {
  const test_support::TempDir dir("inherited");
  test_support::write_file(dir.path() / "a", "A");
  test_support::write_file(dir.path() / "b", "B");
  const UniqueFd a(::fcntl(opened(dir.path() / "a").get(), F_DUPFD_CLOEXEC, 50));
  const UniqueFd b(::fcntl(opened(dir.path() / "b").get(), F_DUPFD_CLOEXEC, a.get() + 1));
  ToolLimits limits{30s};
  limits.inherited = {{a.get(), b.get()}, {b.get(), a.get()}};
  EXPECT_EQ(output_of({"/bin/cat", "/dev/fd/" + std::to_string(a.get()),
                       "/dev/fd/" + std::to_string(b.get())},
                      limits),
            "BA");
  EXPECT_EQ(output_of({"/bin/sh", "-c", "ls /proc/self/fd | wc -l"}, ToolLimits{30s}), "4\n")
      << "a tool that inherits nothing has only its three standard descriptors (and ls's own)";
}

TEST(ToolFile, IsASealedCopyThatRunsAndOutlivesTheFile) {
  const test_support::TempDir dir("tool-file");
  const fs::path script = dir.path() / "tool";
  test_support::write_file(script, "#!/bin/sh\necho copied\n");
  fs::permissions(script, fs::perms::owner_all);
  const ToolFile handed = file_for_tool(opened(script), true, 7);
  fs::remove(script);

  EXPECT_EQ(handed.path, "/dev/fd/7");
  const int seals = ::fcntl(handed.held.get(), F_GET_SEALS);
  EXPECT_EQ(seals & (F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL),
            F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
  EXPECT_LT(::pwrite(handed.held.get(), "x", 1, 0), 0);
  ToolLimits limits{30s};
  limits.inherited = {*handed.inherited};
  EXPECT_EQ(output_of({handed.path}, limits), "copied\n");
}

// vm.memfd_noexec = 2 forbids running anything from memory. Set in a PID namespace of the test's
// own (the setting belongs to the namespace), where this test runs itself once more.
TEST(ToolFile, AKernelThatRunsNoProgramFromMemoryGetsAGermanRefusal) {
  if (std::getenv("ZARNU_TEST_MEMFD_NOEXEC") != nullptr) {
    try {
      file_for_tool(opened("/bin/true"), true, 4);
      ADD_FAILURE() << "no refusal";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("keine Programme aus dem Arbeitsspeicher"),
                std::string::npos)
          << e.what();
    }
    EXPECT_NO_THROW(file_for_tool(opened("/bin/true"), false, 3)) << "the firmware needs no run";
    return;
  }
  if (::geteuid() != 0) GTEST_SKIP() << "a PID namespace needs root";
  test_support::SpawnOptions options;
  options.environment = {"ZARNU_TEST_MEMFD_NOEXEC=1"};
  const test_support::ProcessResult run = test_support::run_process(
      {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc", "/bin/sh", "-c",
       "echo 2 >/proc/sys/vm/memfd_noexec && exec \"$0\" --gtest_filter=\"$1\"",
       fs::read_symlink("/proc/self/exe").string(),
       "ToolFile.AKernelThatRunsNoProgramFromMemoryGetsAGermanRefusal"},
      options);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace

}  // namespace zarnu
