#pragma once

#include <cstdint>

#include "trees/relation_tables.h"

namespace treviko {

// The whole run draws from one generator state, so a seed replays a session.
struct RandomState {
  std::uint32_t value = 1;
};

void seed_random(RandomState& random, std::uint32_t seed);

// The next value from 0 to 32767, from the linear congruential generator
// the C standard gives as its example for rand().
std::int32_t next_random(RandomState& random);

// A node index from 0 to count - 1.
NodeIndex pick_node(RandomState& random, std::int32_t count);

}  // namespace treviko
