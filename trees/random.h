#pragma once

#include <cstdint>

#include "trees/relation_tables.h"

namespace treviko {

// The whole run draws from one generator state, so a seed replays a session.
struct RandomState {
  std::uint32_t value = 1;
};

inline void seed_random(RandomState& random, std::uint32_t seed) { random.value = seed; }

// The next value from 0 to 32767, from the linear congruential generator
// the C standard gives as its example for rand().
inline std::int32_t next_random(RandomState& random) {
  // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
  random.value = random.value * 1103515245U + 12345U;
  return static_cast<std::int32_t>((random.value >> 16) & 0x7FFFU);
}

// A node index from 0 to count - 1.
NodeIndex pick_node(RandomState& random, std::int32_t count);

}  // namespace treviko
