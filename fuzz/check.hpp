// What the fuzz targets demand of the code under test.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zarnu {

// A broken property ends the run, so that libFuzzer keeps the input that showed it.
inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace zarnu
