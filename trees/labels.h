#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "trees/random.h"
#include "trees/relation_tables.h"

namespace treviko {

// The letter of each node of the tree on screen. The phrase tree uses only
// the first ten; the rest keep what the last binary tree left there.
using NodeLabels = std::array<char, BINARY_NODE_COUNT>;

// Fills labels[0] to labels[count - 1] with distinct random lower-case
// letters. A letter already taken is drawn again, and every draw uses up a
// generator value, so the redraws shape everything drawn after them.
void draw_distinct_labels(RandomState& random, NodeLabels& labels, std::size_t count);

// A node's label as a one-character text, ready to fill a %c mark.
inline std::string_view label_text(const NodeLabels& labels, NodeIndex node) {
  return {&labels[static_cast<std::size_t>(node)], 1};
}

inline char label_of(const NodeLabels& labels, NodeIndex node) { return labels[static_cast<std::size_t>(node)]; }

// The labels of the given nodes, in that order: what fills a text's marks.
template <std::size_t Count>
std::array<char, Count> labels_in(const NodeLabels& labels, const std::array<NodeIndex, Count>& order) {
  std::array<char, Count> marks{};
  for (std::size_t i = 0; i < Count; ++i) marks[i] = label_of(labels, order[i]);
  return marks;
}

}  // namespace treviko
