// The runtime directory as a user may find it: his own, which is taken, or one open to his group
// or to others, which is passed over.
#pragma once

#include <filesystem>

namespace zarnu::test_support {

struct RuntimeDirectoryCase {
  const char* what;
  std::filesystem::perms mode;
  bool taken;
};

inline constexpr RuntimeDirectoryCase kRuntimeDirectoryCases[] = {
    {"the user's own", std::filesystem::perms::owner_all, true},
    {"open to its group", std::filesystem::perms::owner_all | std::filesystem::perms::group_all,
     false},
    {"open to others", std::filesystem::perms::all, false}};

}  // namespace zarnu::test_support
