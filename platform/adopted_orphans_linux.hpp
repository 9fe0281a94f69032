// What a tool leaves behind outside its process group: a process that moved to a group or session
// of its own (setsid) outlives a stop of the group, and once its parent has gone it is adopted by
// init. While an AdoptedOrphans lives, this process adopts such orphans instead (child subreaper);
// when it goes, it kills every child that came to this process meanwhile, together with all
// below it, and reaps them.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <set>
#include <utility>

namespace zarnu {

// A child that came to this process meanwhile is taken for the tool's unless it was below this
// process already when the run began: while a tool runs, the program starts no other process, and
// runs of one process take turns (the second waits). What the program's earlier children start
// during the run and orphan at once cannot be told from the tool's.
class AdoptedOrphans {
 public:
  AdoptedOrphans();
  ~AdoptedOrphans();
  AdoptedOrphans(const AdoptedOrphans&) = delete;
  AdoptedOrphans& operator=(const AdoptedOrphans&) = delete;

 private:
  // A process by its number and its start time, which together never name another.
  using ProcessId = std::pair<pid_t, unsigned long long>;

  void end_adopted() const;

  std::unique_lock<std::mutex> turn_;
  // Without a readable /proc the children cannot be told apart: nothing is adopted or ended.
  bool active_ = false;
  int was_subreaper_ = 0;
  // Every process below this one when the run began: the program's own, whoever adopts them.
  std::set<ProcessId> own_before_;
};

}  // namespace zarnu
