#pragma once

// A question's definition walked step by step on its tree, and the reason
// each node of the tree is or is not part of the right answer: what a page
// needs to take a student through an answer, as kinds and nodes, the words
// being the page's own. Everything is worked out from the trees' shapes
// (parents, daughters, the phrase tree's heads and phrases), never read
// from the answer tables, so that the tables check it: the build refuses
// an include of them in walk.cc, even through another header.
//
// Outside namespace treviko, as the notes are: the web build lets every
// function of treviko wait for input, which doubles its code, and none of
// this ever waits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "exercises/vocabulary.h"
#include "trees/nodes.h"
#include "trees/shapes.h"

namespace treviko_walk {

using treviko::NO_NODE;
using treviko_shapes::Nodes;

// The nodes of the question's tree.
constexpr std::size_t node_count(Topic topic) {
  return on_phrase_tree(topic) ? treviko::PHRASE_NODE_COUNT : treviko::BINARY_NODE_COUNT;
}

// Whether naming a right node twice makes an answer wrong: the sister's
// judge counts what is typed, the government's wants each node once.
constexpr bool repeats_matter(Topic topic) { return topic == Topic::Sister || topic == Topic::Government; }

// Each node of the question's tree once, in level order (the binary tree's
// index order): the order steps list their nodes in.
std::span<const NodeIndex> level_order(Topic topic);

// One step: a question about `of` (or, when it does not ask, a fact),
// decided by `by` where one node decides it, and its right nodes.
struct Step {
  StepKind kind = StepKind::Root;
  bool asks = false;
  Nodes of;
  NodeIndex by = NO_NODE;
  Clause clause = Clause::None;
  Nodes right;
};

inline constexpr std::size_t MAX_STEPS = 5;

// The steps in order; the last one's right nodes are the question's right
// answer.
struct Walk {
  std::array<Step, MAX_STEPS> steps{};
  std::size_t count = 0;

  [[nodiscard]] constexpr std::span<const Step> listed() const { return std::span(steps).first(count); }
};

// `by` is the node that decides, beside n and m: n's or m's parent, the
// complement, the closer governor, or the node the reason is about. `step`
// is the walk's step that takes m in or leaves it out, on the same clause.
struct Reason {
  bool right = false;
  Why why = Why::Itself;
  NodeIndex by = NO_NODE;
  Clause clause = Clause::None;
  std::size_t step = 0;
};

Walk walk_of(const Question& question);
Reason reason_of(const Question& question, NodeIndex node);

}  // namespace treviko_walk
