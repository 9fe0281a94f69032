#include "platform/adopted_orphans_linux.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.hpp"

namespace zarnu {

namespace {

struct ProcessEntry {
  pid_t pid;
  pid_t parent;
  unsigned long long start_time;
};

std::mutex turns;

// The fields of /proc/<pid>/stat from the state on, after the name, which may hold blanks and
// parentheses of its own.
std::optional<std::string> stat_fields(const std::string& pid) {
  const UniqueFd fd(::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  char buffer[1024];
  const ssize_t count = ::read(fd.get(), buffer, sizeof buffer - 1);
  if (count <= 0) return std::nullopt;
  const std::string_view line(buffer, static_cast<std::size_t>(count));
  const std::size_t name_end = line.rfind(')');
  if (name_end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(name_end + 2));
}

// The process as /proc shows it, or none once it has gone.
std::optional<ProcessEntry> read_entry(const std::string& pid) {
  const std::optional<std::string> fields = stat_fields(pid);
  if (!fields) return std::nullopt;
  // After the state: the parent (field 4 of proc(5)), ..., the start time (field 22).
  const char* cursor = fields->c_str() + 1;
  char* end = nullptr;
  const long parent = std::strtol(cursor, &end, 10);
  for (int field = 5; field < 22; ++field) {
    cursor = end;
    std::strtoll(cursor, &end, 10);
  }
  const unsigned long long start_time = std::strtoull(end, &end, 10);
  return ProcessEntry{static_cast<pid_t>(std::stol(pid)), static_cast<pid_t>(parent), start_time};
}

// Every process, or none when /proc cannot be read.
std::optional<std::vector<ProcessEntry>> all_processes() {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), ::closedir);
  if (!dir) return std::nullopt;
  std::vector<ProcessEntry> processes;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (const std::optional<ProcessEntry> process = read_entry(name)) processes.push_back(*process);
  }
  return processes;
}

// The processes with all their descendants.
std::vector<pid_t> with_descendants(const std::vector<ProcessEntry>& processes,
                                    std::vector<pid_t> roots) {
  std::multimap<pid_t, pid_t> children;
  for (const ProcessEntry& process : processes) children.emplace(process.parent, process.pid);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const auto [first, last] = children.equal_range(roots[i]);
    for (auto child = first; child != last; ++child) roots.push_back(child->second);
  }
  return roots;
}

void reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

AdoptedOrphans::AdoptedOrphans() : turn_(turns) {
  const std::optional<std::vector<ProcessEntry>> processes = all_processes();
  if (!processes) return;
  std::vector<pid_t> children;
  for (const ProcessEntry& process : *processes) {
    if (process.parent == ::getpid()) children.push_back(process.pid);
  }
  const std::vector<pid_t> below = with_descendants(*processes, children);
  const std::set<pid_t> own(below.begin(), below.end());
  for (const ProcessEntry& process : *processes) {
    if (own.contains(process.pid)) own_before_.insert({process.pid, process.start_time});
  }
  ::prctl(PR_GET_CHILD_SUBREAPER, &was_subreaper_);
  // Should the system refuse, orphans go to init as before; the tool's group is stopped anyway.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  active_ = true;
}

AdoptedOrphans::~AdoptedOrphans() {
  if (!active_) return;
  end_adopted();
  ::prctl(PR_SET_CHILD_SUBREAPER, was_subreaper_);
}

// Each round kills the adopted processes and all below them, and reaps the adopted ones; what lay
// below comes to this process as they die, for the next round. A killed process starts no more.
void AdoptedOrphans::end_adopted() const {
  for (;;) {
    const std::vector<ProcessEntry> processes =
        all_processes().value_or(std::vector<ProcessEntry>{});
    std::vector<pid_t> adopted;
    for (const ProcessEntry& process : processes) {
      if (process.parent == ::getpid() &&
          !own_before_.contains({process.pid, process.start_time})) {
        adopted.push_back(process.pid);
      }
    }
    if (adopted.empty()) return;
    for (const pid_t pid : with_descendants(processes, adopted)) ::kill(pid, SIGKILL);
    for (const pid_t pid : adopted) reap(pid);
  }
}

}  // namespace zarnu
