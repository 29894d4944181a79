#include "trees/labels.h"

#include <cstdint>

namespace treviko {

void draw_distinct_labels(RandomState& random, NodeLabels& labels, std::size_t count) {
  // One bit per letter already given in this draw.
  std::uint32_t taken = 0;
  for (std::size_t next = 0; next < count;) {
    const auto letter = static_cast<unsigned>(next_random(random) % 26);
    if ((taken & (1U << letter)) != 0) continue;
    taken |= 1U << letter;
    labels[next++] = static_cast<char>('a' + letter);
  }
}

}  // namespace treviko
