#pragma once

// The trees' shapes: each node's mother, its daughters left to right, the
// nodes below it and the level order, and the phrase tree's roles (a head,
// its phrase, its closest complement), worked out when the program is
// compiled from the few facts below. What works a relation out from the
// shapes, rather than reading the relation tables, reads them here.
//
// Outside namespace treviko: the web build lets every function of treviko
// wait for input, which doubles its code, and none of this ever waits.

#include <array>
#include <cstddef>
#include <cstdint>

#include "trees/nodes.h"

namespace treviko_shapes {

using treviko::BINARY_NODE_COUNT;
using treviko::NO_NODE;
using treviko::NodeIndex;
using treviko::PHRASE_NODE_COUNT;

// Some nodes of a tree, as a set: bit n stands for node n.
struct Nodes {
  std::uint16_t bits = 0;

  [[nodiscard]] constexpr bool has(NodeIndex node) const {
    return node != NO_NODE && ((bits >> static_cast<unsigned>(node)) & 1U) != 0;
  }
  constexpr void add(NodeIndex node) {
    if (node != NO_NODE) bits = static_cast<std::uint16_t>(bits | (1U << static_cast<unsigned>(node)));
  }
};

// A tree's shape, worked out when the program is compiled from each node's
// parent and its place among its sisters, left to right: the nodes below
// each node, the nodes right below it, and the level order.
struct Shape {
  std::size_t count = 0;
  std::array<NodeIndex, BINARY_NODE_COUNT> parent{};
  std::array<std::uint8_t, BINARY_NODE_COUNT> place{};
  std::array<Nodes, BINARY_NODE_COUNT> below{};
  std::array<Nodes, BINARY_NODE_COUNT> daughters{};
  std::array<NodeIndex, BINARY_NODE_COUNT> level_order{};
};

constexpr Shape finished(Shape shape) {
  NodeIndex root = NO_NODE;
  for (NodeIndex node = 0; node < static_cast<NodeIndex>(shape.count); ++node) {
    const NodeIndex up = shape.parent[static_cast<std::size_t>(node)];
    if (up == NO_NODE) root = node;
    if (up != NO_NODE) shape.daughters[static_cast<std::size_t>(up)].add(node);
    for (NodeIndex above = up; above != NO_NODE; above = shape.parent[static_cast<std::size_t>(above)]) {
      shape.below[static_cast<std::size_t>(above)].add(node);
    }
  }
  // Breadth first, each node's daughters left to right.
  std::size_t listed = 0;
  shape.level_order[listed++] = root;
  for (std::size_t next = 0; next < listed; ++next) {
    for (std::uint8_t place = 0; place < 3; ++place) {
      for (NodeIndex node = 0; node < static_cast<NodeIndex>(shape.count); ++node) {
        const auto at = static_cast<std::size_t>(node);
        if (shape.parent[at] == shape.level_order[next] && shape.place[at] == place) shape.level_order[listed++] = node;
      }
    }
  }
  return shape;
}

// The binary tree numbers its nodes in level order: the daughters of n are
// 2n+1 and 2n+2.
constexpr Shape binary_shape() {
  Shape shape;
  shape.count = BINARY_NODE_COUNT;
  shape.parent[0] = NO_NODE;
  for (NodeIndex node = 1; node < static_cast<NodeIndex>(BINARY_NODE_COUNT); ++node) {
    shape.parent[static_cast<std::size_t>(node)] = (node - 1) / 2;
    shape.place[static_cast<std::size_t>(node)] = static_cast<std::uint8_t>((node - 1) % 2);
  }
  return finished(shape);
}

// The phrase tree's phrases, each with its daughters left to right: the
// head first, then its closest complement, then the rest.
struct Branch {
  NodeIndex phrase;
  std::array<NodeIndex, 3> daughters;
};
constexpr std::array<Branch, 3> PHRASE_BRANCHES{{{9, {2, 8, 6}}, {8, {1, 7, 5}}, {7, {0, 3, 4}}}};

constexpr Shape phrase_shape() {
  Shape shape;
  shape.count = PHRASE_NODE_COUNT;
  shape.parent.fill(NO_NODE);
  for (const Branch& branch : PHRASE_BRANCHES) {
    for (std::size_t place = 0; place < branch.daughters.size(); ++place) {
      shape.parent[static_cast<std::size_t>(branch.daughters[place])] = branch.phrase;
      shape.place[static_cast<std::size_t>(branch.daughters[place])] = static_cast<std::uint8_t>(place);
    }
  }
  return finished(shape);
}

inline constexpr Shape BINARY = binary_shape();
inline constexpr Shape PHRASE = phrase_shape();

constexpr std::size_t at(NodeIndex node) { return static_cast<std::size_t>(node); }

constexpr NodeIndex parent(const Shape& shape, NodeIndex node) { return shape.parent[at(node)]; }

constexpr Nodes below(const Shape& shape, NodeIndex node) { return shape.below[at(node)]; }

constexpr Nodes daughters(const Shape& shape, NodeIndex node) { return shape.daughters[at(node)]; }

constexpr bool dominates(const Shape& shape, NodeIndex upper, NodeIndex lower) {
  return below(shape, upper).has(lower);
}

// The daughter of a node's parent at the given place, or NO_NODE.
constexpr NodeIndex daughter_at(const Shape& shape, NodeIndex up, std::uint8_t place) {
  for (NodeIndex node = 0; up != NO_NODE && node < static_cast<NodeIndex>(shape.count); ++node) {
    if (parent(shape, node) == up && shape.place[at(node)] == place) return node;
  }
  return NO_NODE;
}

// The phrase tree's roles: a head is the first daughter of its phrase, and
// a phrase is named with its "p".
constexpr bool is_head(NodeIndex node) { return parent(PHRASE, node) != NO_NODE && PHRASE.place[at(node)] == 0; }

constexpr NodeIndex closest_complement(NodeIndex head) {
  return is_head(head) ? daughter_at(PHRASE, parent(PHRASE, head), 1) : NO_NODE;
}

// The head of a head's closest complement, where that is a phrase with a
// head of its own.
constexpr NodeIndex complement_head(NodeIndex head) {
  const NodeIndex complement = closest_complement(head);
  if (complement == NO_NODE || !treviko::phrase_suffix(complement)) return NO_NODE;
  return daughter_at(PHRASE, complement, 0);
}

static_assert(closest_complement(0) == 3 && closest_complement(1) == 7 && closest_complement(2) == 8);
static_assert(complement_head(0) == NO_NODE && complement_head(1) == 0 && complement_head(2) == 1);

}  // namespace treviko_shapes
