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

#include "trees/nodes.h"

namespace treviko_walk {

using treviko::NO_NODE;
using treviko::NodeIndex;

enum class Topic : std::uint8_t { Dominance, Sister, CCommand, Government };

// A question of an exercise: its topic, its number within the exercise (1,
// or 2 for the second) and the node asked about. Government is asked on
// the phrase tree, the rest on the binary tree.
struct Question {
  Topic topic;
  std::size_t number;
  NodeIndex node;
};

// The nodes of the question's tree.
constexpr std::size_t node_count(Topic topic) {
  return topic == Topic::Government ? treviko::PHRASE_NODE_COUNT : treviko::BINARY_NODE_COUNT;
}

// Whether naming a right node twice makes an answer wrong: the sister's
// judge counts what is typed, the government's wants each node once.
constexpr bool repeats_matter(Topic topic) { return topic == Topic::Sister || topic == Topic::Government; }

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

// Each node of the question's tree once, in level order (the binary tree's
// index order): the order steps list their nodes in.
std::span<const NodeIndex> level_order(Topic topic);

// The clause of the government definition a step or a reason stands on.
enum class Clause : std::uint8_t { None, A, B, C, D };

enum class StepKind : std::uint8_t {
  Root,                  // a fact: the node is the root, nothing is above it
  Leaf,                  // a fact: nothing is below the node
  Parent,                // the node right above `of`
  Ancestors,             // every node above `of`, the root first
  Daughters,             // the nodes right below `of`
  Descendants,           // every node below `of`, in level order
  WithoutSelf,           // the daughters of `by` but `of`: the sister
  WithoutSubtree,        // the nodes below `by` but `of` and what `of` dominates
  DaughtersOfAncestors,  // the nodes right below any of `of`
  WithoutLine,           // those but `of` and the nodes above it
  PhraseNotHead,         // a fact (b): a phrase is no head
  NotHead,               // a fact (b): the bare complement is no head
  CCommands,             // (a) the nodes `of` c-commands
  IsHead,                // a fact (b): `of` is a head
  ClosestComplement,     // (d) the daughter of the head's phrase right after it
  ComplementHead,        // the complement `by` and its own head, which the head also governs
  CCommanders,           // (a) the nodes that c-command `of`
  HeadsAmong,            // a fact (b): the heads among `of`
  ComplementOf,          // (d) the heads whose closest complement `of` is
  HeadOfComplement,      // the head whose complement is `by`, the phrase of `of`
  CloserGovernor,        // (c) `of` taken away, for `by` stands closer between
};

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

// Why a node m is or is not in the answer about the question node n; in
// government A governs B, where A is n and B is m in the first question and
// the other way round in the second.
enum class Why : std::uint8_t {
  Itself,             // m is n
  Below,              // n dominates m
  Above,              // m dominates n
  Elsewhere,          // neither dominates the other
  OtherDaughter,      // m is the other daughter of n's parent
  NotDaughter,        // m is no daughter of n's parent
  Root,               // n is the root
  UnderParent,        // n's parent dominates m, and neither of n and m the other
  NotUnderParent,     // n's parent does not dominate m
  ParentAbove,        // m's parent dominates n, and neither of n and m the other
  ParentNotAbove,     // m's parent does not dominate n
  RootM,              // m is the root, with nothing above it
  ClosestComplement,  // (d) B is A's closest complement
  ComplementHead,     // B is the head of A's closest complement
  NoCCommand,         // (a) A does not c-command B
  NotHead,            // (b) A is no head
  CloserGovernor,     // (c) A governs `by` and `by` governs B
  NotComplement,      // (d) B is not A's closest complement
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

// The names the notes give the kinds.
std::string_view step_name(StepKind kind);
std::string_view why_name(Why why);
std::string_view clause_name(Clause clause);

}  // namespace treviko_walk
