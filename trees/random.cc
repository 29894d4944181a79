#include "trees/random.h"

namespace treviko {

void seed_random(RandomState& random, std::uint32_t seed) { random.value = seed; }

std::int32_t next_random(RandomState& random) {
  // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
  random.value = random.value * 1103515245U + 12345U;
  return static_cast<std::int32_t>((random.value >> 16) & 0x7FFFU);
}

NodeIndex pick_node(RandomState& random, std::int32_t count) {
  return next_random(random) % count;
}

}  // namespace treviko
