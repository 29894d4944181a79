#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "trees/nodes.h"

namespace treviko {

// One row per node, listing the related nodes in the order feedback shows
// them, padded at the end with NO_NODE.
template <std::size_t Width>
using RelationRow = std::array<NodeIndex, Width>;

template <std::size_t Width, std::size_t Nodes>
using RelationTable = std::array<RelationRow<Width>, Nodes>;

// The related nodes of one row, without its padding.
using NodeList = std::span<const NodeIndex>;

template <std::size_t Width>
constexpr NodeList related_nodes(const RelationRow<Width>& row) {
  std::size_t count = 0;
  while (count < Width && row[count] != NO_NODE) ++count;
  return NodeList(row.data(), count);
}

// Looks up a node's row in one fixed table; lets a question record name
// its table whatever the table's width.
using RowLookup = NodeList (*)(NodeIndex);

template <const auto& Table>
NodeList row_of(NodeIndex node) {
  return related_nodes(Table[static_cast<std::size_t>(node)]);
}

// Builds a row from its related nodes and pads the rest with NO_NODE, so a
// short row can never be zero-filled into naming node 0.
template <std::size_t Width, typename... Nodes>
constexpr RelationRow<Width> padded(Nodes... nodes) {
  static_assert(sizeof...(Nodes) <= Width, "row is wider than its table");
  RelationRow<Width> row{};
  row.fill(NO_NODE);
  std::size_t next = 0;
  ((row[next++] = nodes), ...);
  return row;
}

// The tables are set out by hand, a line for each level of the tree or for
// each run of alike rows.
// clang-format off

// The binary tree numbers its nodes in level order: the children of n are
// 2n+1 and 2n+2, and 7 to 14 are the leaves.

// Every node below n, in level order.
inline constexpr RelationTable<14, BINARY_NODE_COUNT> DOMINATES{{
    padded<14>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14),
    padded<14>(3, 4, 7, 8, 9, 10),
    padded<14>(5, 6, 11, 12, 13, 14),
    padded<14>(7, 8),
    padded<14>(9, 10),
    padded<14>(11, 12),
    padded<14>(13, 14),
    padded<14>(), padded<14>(), padded<14>(), padded<14>(),
    padded<14>(), padded<14>(), padded<14>(), padded<14>(),
}};

// Every node above n, from the root down.
inline constexpr RelationTable<3, BINARY_NODE_COUNT> DOMINATED_BY{{
    padded<3>(),
    padded<3>(0), padded<3>(0),
    padded<3>(0, 1), padded<3>(0, 1),
    padded<3>(0, 2), padded<3>(0, 2),
    padded<3>(0, 1, 3), padded<3>(0, 1, 3),
    padded<3>(0, 1, 4), padded<3>(0, 1, 4),
    padded<3>(0, 2, 5), padded<3>(0, 2, 5),
    padded<3>(0, 2, 6), padded<3>(0, 2, 6),
}};

// The other child of n's parent; none for the root.
inline constexpr RelationTable<1, BINARY_NODE_COUNT> SISTER_OF{{
    padded<1>(),  padded<1>(2),  padded<1>(1),  padded<1>(4),
    padded<1>(3), padded<1>(6),  padded<1>(5),  padded<1>(8),
    padded<1>(7), padded<1>(10), padded<1>(9),  padded<1>(12),
    padded<1>(11), padded<1>(14), padded<1>(13),
}};

// n's sister, then every node below that sister in level order.
inline constexpr RelationTable<7, BINARY_NODE_COUNT> C_COMMANDS{{
    padded<7>(),
    padded<7>(2, 5, 6, 11, 12, 13, 14),
    padded<7>(1, 3, 4, 7, 8, 9, 10),
    padded<7>(4, 9, 10),
    padded<7>(3, 7, 8),
    padded<7>(6, 13, 14),
    padded<7>(5, 11, 12),
    padded<7>(8), padded<7>(7), padded<7>(10), padded<7>(9),
    padded<7>(12), padded<7>(11), padded<7>(14), padded<7>(13),
}};

// The sister of each ancestor below the root, from the top down, then n's
// own sister.
inline constexpr RelationTable<3, BINARY_NODE_COUNT> C_COMMANDED_BY{{
    padded<3>(),
    padded<3>(2),
    padded<3>(1),
    padded<3>(2, 4),
    padded<3>(2, 3),
    padded<3>(1, 6),
    padded<3>(1, 5),
    padded<3>(2, 4, 8),
    padded<3>(2, 4, 7),
    padded<3>(2, 3, 10),
    padded<3>(2, 3, 9),
    padded<3>(1, 6, 12),
    padded<3>(1, 6, 11),
    padded<3>(1, 5, 14),
    padded<3>(1, 5, 13),
}};

// The phrase tree: heads 0, 1, 2; the bare complement 3; phrases 4 to 9,
// where 7, 8 and 9 are the phrases of heads 0, 1 and 2.

// Head 0 governs its complement; heads 1 and 2 govern the phrase below
// them and that phrase's head.
inline constexpr RelationTable<2, PHRASE_NODE_COUNT> GOVERNS{{
    padded<2>(3),
    padded<2>(7, 0),
    padded<2>(8, 1),
    padded<2>(), padded<2>(), padded<2>(), padded<2>(),
    padded<2>(), padded<2>(), padded<2>(),
}};

inline constexpr RelationTable<1, PHRASE_NODE_COUNT> GOVERNED_BY{{
    padded<1>(1), padded<1>(2), padded<1>(),  padded<1>(0), padded<1>(),
    padded<1>(),  padded<1>(),  padded<1>(1), padded<1>(2), padded<1>(),
}};

// clang-format on

// The single entry of a width-one row: the node, or NO_NODE.
template <std::size_t Nodes>
constexpr NodeIndex only_node(const RelationTable<1, Nodes>& table, NodeIndex node) {
  return table[static_cast<std::size_t>(node)][0];
}

}  // namespace treviko
