#include "trees/labels.h"

#include <algorithm>

namespace treviko {

void draw_distinct_labels(RandomState& random, NodeLabels& labels, std::size_t count) {
  for (std::size_t next = 0; next < count;) {
    const char letter = static_cast<char>('a' + next_random(random) % 26);
    const auto taken = labels.begin() + static_cast<std::ptrdiff_t>(next);
    if (std::find(labels.begin(), taken, letter) == taken) labels[next++] = letter;
  }
}

}  // namespace treviko
