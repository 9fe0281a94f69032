/*
 * Prints the reason to standard error, copied first because %s needs a terminating null.
 */
#include <cstdio>
#include <string>

#include "app/start_failure.hpp"

namespace zarnu {

void report_start_failure(std::string_view reason) {
  std::fprintf(stderr, "Tk kann nicht gestartet werden: %s\n", std::string(reason).c_str());
}

}  // namespace zarnu
