#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace treviko::benchmarks {

// A scripted session for a tutor seeded with seed: entries menu choices,
// each with the answers its exercise asks for, about three in five right,
// three in ten wrong and one in ten malformed, and a few entries that run
// no exercise; then 7. The right answers are worked out by replaying the
// tutor's own draws, so the script only fits a run with that seed.
std::string make_script(std::size_t entries, std::uint32_t seed);

}  // namespace treviko::benchmarks
