#pragma once

#include <cstddef>
#include <cstdint>

namespace treviko {

// A node of the tree on screen: 0 to 14 in the binary tree, 0 to 9 in the
// phrase tree. Apart from the relation tables, so that what works a
// relation out from the trees' shapes can name nodes without seeing them.
using NodeIndex = std::int32_t;

// Pads table rows and stands for a node that does not exist (the root's
// sister, a node without a governor).
inline constexpr NodeIndex NO_NODE = -1;

inline constexpr std::size_t BINARY_NODE_COUNT = 15;
inline constexpr std::size_t PHRASE_NODE_COUNT = 10;

// Heads (0 to 2) and the bare complement (3) are written as their letter;
// phrases (4 to 9) as their letter followed by "p".
constexpr bool phrase_suffix(NodeIndex node) { return node > 3; }

}  // namespace treviko
