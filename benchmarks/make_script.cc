// Writes a long scripted session to standard output, for timing the
// program on realistic input:
//
//   make_script [ENTRIES [SEED]] > script.txt
//
// The right answers fit a run seeded with SEED (by default 1767225600,
// 2026-01-01 00:00:00 UTC), such as one with libfaketime preloaded and
// TZ=UTC FAKETIME='2026-01-01 00:00:00'.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/script.h"

int main(int argc, char** argv) {
  const unsigned long entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1767225600;
  const std::string script = treviko::benchmarks::make_script(entries, static_cast<std::uint32_t>(seed));
  return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
