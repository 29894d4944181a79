/*
 * Reduces one generator value modulo count, which must be above zero.
 */
#include "trees/random.h"

namespace treviko {

NodeIndex pick_node(RandomState& random, std::int32_t count) { return next_random(random) % count; }

}  // namespace treviko
