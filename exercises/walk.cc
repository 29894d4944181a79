#include "exercises/walk.h"

#include "trees/phrase_tree.h"

namespace treviko_walk {

namespace {

// The phrase tree's branches, each phrase's daughters left to right: the
// head first, then its closest complement, then the rest.
struct Branch {
  NodeIndex phrase;
  std::array<NodeIndex, 3> daughters;
};
constexpr std::array<Branch, 3> PHRASE_BRANCHES{{{9, {2, 8, 6}}, {8, {1, 7, 5}}, {7, {0, 3, 4}}}};

enum class Tree : std::uint8_t { Binary, Phrase };

// The binary tree numbers its nodes in level order: the daughters of n are
// 2n+1 and 2n+2.
constexpr Nodes daughters(Tree tree, NodeIndex node) {
  Nodes found;
  if (tree == Tree::Binary) {
    if (2 * node + 2 < static_cast<NodeIndex>(treviko::BINARY_NODE_COUNT)) {
      found.add(2 * node + 1);
      found.add(2 * node + 2);
    }
    return found;
  }
  for (const Branch& branch : PHRASE_BRANCHES) {
    if (branch.phrase != node) continue;
    for (const NodeIndex daughter : branch.daughters) found.add(daughter);
  }
  return found;
}

constexpr NodeIndex parent(Tree tree, NodeIndex node) {
  if (tree == Tree::Binary) return node == 0 ? NO_NODE : (node - 1) / 2;
  for (const Branch& branch : PHRASE_BRANCHES) {
    for (const NodeIndex daughter : branch.daughters) {
      if (daughter == node) return branch.phrase;
    }
  }
  return NO_NODE;
}

constexpr NodeIndex root(Tree tree) { return tree == Tree::Binary ? 0 : PHRASE_BRANCHES[0].phrase; }

// Every node below, in level order.
constexpr Nodes descendants(Tree tree, NodeIndex node) {
  Nodes found = daughters(tree, node);
  for (std::size_t next = 0; next < found.count; ++next) {
    for (const NodeIndex daughter : daughters(tree, found.at[next]).listed()) found.add(daughter);
  }
  return found;
}

// Every node above, the root first.
constexpr Nodes ancestors(Tree tree, NodeIndex node) {
  std::array<NodeIndex, 4> upward{};
  std::size_t count = 0;
  for (NodeIndex above = parent(tree, node); above != NO_NODE; above = parent(tree, above)) upward[count++] = above;
  Nodes found;
  while (count > 0) found.add(upward[--count]);
  return found;
}

// Every node, in level order.
constexpr Nodes every_node(Tree tree) {
  Nodes found;
  found.add(root(tree));
  for (const NodeIndex node : descendants(tree, root(tree)).listed()) found.add(node);
  return found;
}

constexpr bool dominates(Tree tree, NodeIndex above, NodeIndex below) { return ancestors(tree, below).has(above); }

// The node right above a dominates b, and neither dominates the other.
constexpr bool c_commands(Tree tree, NodeIndex a, NodeIndex b) {
  const NodeIndex above = parent(tree, a);
  return a != b && above != NO_NODE && dominates(tree, above, b) && !dominates(tree, a, b) && !dominates(tree, b, a);
}

// The nodes a node c-commands, or those that c-command it.
constexpr Nodes c_command_partners(Tree tree, NodeIndex node, bool commanding) {
  Nodes found;
  for (const NodeIndex other : every_node(tree).listed()) {
    if (commanding ? c_commands(tree, node, other) : c_commands(tree, other, node)) found.add(other);
  }
  return found;
}

// The phrase tree's roles: a head is the first daughter of its phrase, and
// a phrase is named with its "p".
constexpr bool is_head(NodeIndex node) {
  const NodeIndex phrase = parent(Tree::Phrase, node);
  return phrase != NO_NODE && daughters(Tree::Phrase, phrase).at[0] == node;
}

constexpr NodeIndex closest_complement(NodeIndex head) {
  if (!is_head(head)) return NO_NODE;
  return daughters(Tree::Phrase, parent(Tree::Phrase, head)).at[1];
}

// The head of a head's closest complement, where that is a phrase with a
// head of its own.
constexpr NodeIndex complement_head(NodeIndex head) {
  const NodeIndex complement = closest_complement(head);
  if (complement == NO_NODE || !treviko::phrase_suffix(complement)) return NO_NODE;
  const Nodes below = daughters(Tree::Phrase, complement);
  return below.count != 0 && is_head(below.at[0]) ? below.at[0] : NO_NODE;
}

// A head governs its closest complement and, beyond what the clauses say
// read alone, that complement's own head.
constexpr bool governs(NodeIndex a, NodeIndex b) {
  return b != NO_NODE && (b == closest_complement(a) || b == complement_head(a));
}

constexpr Nodes governed_by(NodeIndex a) {
  Nodes found;
  found.add(closest_complement(a));
  found.add(complement_head(a));
  return found;
}

// A node that a governs and that governs b, or NO_NODE.
constexpr NodeIndex closer_governor(NodeIndex a, NodeIndex b) {
  for (const NodeIndex between : governed_by(a).listed()) {
    if (governs(between, b)) return between;
  }
  return NO_NODE;
}

static_assert(closest_complement(0) == 3 && closest_complement(1) == 7 && closest_complement(2) == 8);
static_assert(complement_head(0) == NO_NODE && complement_head(1) == 0 && complement_head(2) == 1);

constexpr Nodes just(NodeIndex node) {
  Nodes found;
  found.add(node);
  return found;
}

// What is left of some nodes once others are taken away.
constexpr Nodes without(const Nodes& nodes, const Nodes& taken) {
  Nodes found;
  for (const NodeIndex node : nodes.listed()) {
    if (!taken.has(node)) found.add(node);
  }
  return found;
}

constexpr Step asking(StepKind kind, const Nodes& of, const Nodes& right, NodeIndex by = NO_NODE,
                      Clause clause = Clause::None) {
  return {kind, true, of, by, clause, right};
}

constexpr Step stating(StepKind kind, const Nodes& of, const Nodes& right, Clause clause = Clause::None) {
  return {kind, false, of, NO_NODE, clause, right};
}

struct WalkBuilder {
  Walk walk;
  constexpr void add(const Step& step) { walk.steps[walk.count++] = step; }
};

constexpr Walk binary_walk(const Question& question) {
  constexpr Tree TREE = Tree::Binary;
  const NodeIndex node = question.node;
  const Nodes self = just(node);
  const NodeIndex above = parent(TREE, node);
  const Nodes line = ancestors(TREE, node);
  WalkBuilder built;
  const bool about_below = question.topic == Topic::Dominance && question.number == 1;
  if (about_below) {
    const Nodes below = daughters(TREE, node);
    if (below.count == 0) {
      built.add(stating(StepKind::Leaf, self, {}));
    } else {
      built.add(asking(StepKind::Daughters, self, below));
      built.add(asking(StepKind::Descendants, self, descendants(TREE, node)));
    }
    return built.walk;
  }
  if (above == NO_NODE) {
    built.add(stating(StepKind::Root, self, {}));
    return built.walk;
  }
  const Nodes right_above = just(above);
  const Nodes under_parent = descendants(TREE, above);
  switch (question.topic) {
    case Topic::Dominance:
      built.add(asking(StepKind::Parent, self, right_above));
      built.add(asking(StepKind::Ancestors, self, line));
      break;
    case Topic::Sister: {
      const Nodes pair = daughters(TREE, above);
      built.add(asking(StepKind::Parent, self, right_above));
      built.add(asking(StepKind::Daughters, right_above, pair));
      built.add(asking(StepKind::WithoutSelf, self, without(pair, self), above));
      break;
    }
    case Topic::CCommand:
      if (question.number == 1) {
        Nodes subtree = descendants(TREE, node);
        subtree.add(node);
        built.add(asking(StepKind::Parent, self, right_above));
        built.add(asking(StepKind::Descendants, right_above, under_parent));
        built.add(asking(StepKind::WithoutSubtree, self, without(under_parent, subtree), above));
      } else {
        Nodes below_line;
        for (const NodeIndex ancestor : line.listed()) {
          for (const NodeIndex daughter : daughters(TREE, ancestor).listed()) below_line.add(daughter);
        }
        Nodes line_and_self = line;
        line_and_self.add(node);
        built.add(asking(StepKind::Ancestors, self, line));
        built.add(asking(StepKind::DaughtersOfAncestors, line, below_line));
        built.add(asking(StepKind::WithoutLine, self, without(below_line, line_and_self)));
      }
      break;
    case Topic::Government:
      break;
  }
  return built.walk;
}

constexpr Walk government_walk(const Question& question) {
  constexpr Tree TREE = Tree::Phrase;
  const NodeIndex node = question.node;
  const Nodes self = just(node);
  WalkBuilder built;
  if (question.number == 1) {
    if (!is_head(node)) {
      built.add(
          stating(treviko::phrase_suffix(node) ? StepKind::PhraseNotHead : StepKind::NotHead, self, {}, Clause::B));
      return built.walk;
    }
    const NodeIndex complement = closest_complement(node);
    built.add(asking(StepKind::CCommands, self, c_command_partners(TREE, node, true), NO_NODE, Clause::A));
    built.add(stating(StepKind::IsHead, self, self, Clause::B));
    built.add(asking(StepKind::ClosestComplement, self, just(complement), NO_NODE, Clause::D));
    if (complement_head(node) != NO_NODE) {
      built.add(asking(StepKind::ComplementHead, self, governed_by(node), complement));
    }
    return built.walk;
  }
  const Nodes commanders = c_command_partners(TREE, node, false);
  if (commanders.count == 0) {
    built.add(stating(StepKind::Root, self, {}, Clause::A));
    return built.walk;
  }
  Nodes heads;
  Nodes complemented;
  for (const NodeIndex commander : commanders.listed()) {
    if (!is_head(commander)) continue;
    heads.add(commander);
    if (closest_complement(commander) == node) complemented.add(commander);
  }
  built.add(asking(StepKind::CCommanders, self, commanders, NO_NODE, Clause::A));
  built.add(stating(StepKind::HeadsAmong, commanders, heads, Clause::B));
  if (heads.count == 0) return built.walk;
  built.add(asking(StepKind::ComplementOf, self, complemented, NO_NODE, Clause::D));
  for (const NodeIndex head : heads.listed()) {
    if (complement_head(head) == node) {
      built.add(asking(StepKind::HeadOfComplement, self, just(head), closest_complement(head)));
    }
  }
  return built.walk;
}

constexpr Reason binary_reason(const Question& question, NodeIndex node) {
  constexpr Tree TREE = Tree::Binary;
  const NodeIndex asked = question.node;
  if (node == asked) return {false, Why::Itself, asked, Clause::None};
  const bool below = dominates(TREE, asked, node);
  const bool above = dominates(TREE, node, asked);
  const NodeIndex asked_parent = parent(TREE, asked);
  const NodeIndex node_parent = parent(TREE, node);
  // Which of the asked node's line decides: what it dominates, or what
  // dominates it.
  const auto by_dominance = [&](bool below_right, bool above_right) -> Reason {
    if (below) return {below_right, Why::Below, asked, Clause::None};
    if (above) return {above_right, Why::Above, asked, Clause::None};
    return {false, Why::Elsewhere, asked, Clause::None};
  };
  switch (question.topic) {
    case Topic::Dominance:
      return by_dominance(question.number == 1, question.number == 2);
    case Topic::Sister:
      if (asked_parent == NO_NODE) return {false, Why::Root, asked, Clause::None};
      if (node_parent == asked_parent) return {true, Why::OtherDaughter, asked_parent, Clause::None};
      return {false, Why::NotDaughter, asked_parent, Clause::None};
    case Topic::CCommand:
      if (question.number == 1) {
        if (asked_parent == NO_NODE) return {false, Why::Root, asked, Clause::None};
        if (below || above) return by_dominance(false, false);
        if (dominates(TREE, asked_parent, node)) return {true, Why::UnderParent, asked_parent, Clause::None};
        return {false, Why::NotUnderParent, asked_parent, Clause::None};
      }
      if (node_parent == NO_NODE) return {false, Why::RootM, node, Clause::None};
      if (below || above) return by_dominance(false, false);
      if (dominates(TREE, node_parent, asked)) return {true, Why::ParentAbove, node_parent, Clause::None};
      return {false, Why::ParentNotAbove, node_parent, Clause::None};
    case Topic::Government:
      break;
  }
  return {false, Why::Elsewhere, asked, Clause::None};
}

// Whether a governs b, and if not, the first clause that fails.
constexpr Reason government_reason(NodeIndex a, NodeIndex b) {
  if (b == closest_complement(a)) return {true, Why::ClosestComplement, a, Clause::D};
  if (b == complement_head(a)) return {true, Why::ComplementHead, closest_complement(a), Clause::None};
  if (!c_commands(Tree::Phrase, a, b)) return {false, Why::NoCCommand, a, Clause::A};
  if (!is_head(a)) return {false, Why::NotHead, a, Clause::B};
  if (const NodeIndex between = closer_governor(a, b); between != NO_NODE) {
    return {false, Why::CloserGovernor, between, Clause::C};
  }
  return {false, Why::NotComplement, a, Clause::D};
}

}  // namespace

Walk walk_of(const Question& question) {
  return question.topic == Topic::Government ? government_walk(question) : binary_walk(question);
}

Reason reason_of(const Question& question, NodeIndex node) {
  if (question.topic != Topic::Government) return binary_reason(question, node);
  return question.number == 1 ? government_reason(question.node, node) : government_reason(node, question.node);
}

std::string_view step_name(StepKind kind) {
  constexpr std::array<std::string_view, 20> NAMES{"root",
                                                   "leaf",
                                                   "parent",
                                                   "ancestors",
                                                   "daughters",
                                                   "descendants",
                                                   "without-self",
                                                   "without-subtree",
                                                   "daughters-of-ancestors",
                                                   "without-line",
                                                   "phrase-not-head",
                                                   "not-head",
                                                   "c-commands",
                                                   "is-head",
                                                   "closest-complement",
                                                   "complement-head",
                                                   "c-commanders",
                                                   "heads-among",
                                                   "complement-of",
                                                   "head-of-complement"};
  return NAMES[static_cast<std::size_t>(kind)];
}

std::string_view why_name(Why why) {
  constexpr std::array<std::string_view, 18> NAMES{"itself",
                                                   "below",
                                                   "above",
                                                   "elsewhere",
                                                   "other-daughter",
                                                   "not-daughter",
                                                   "root",
                                                   "under-parent",
                                                   "not-under-parent",
                                                   "parent-above",
                                                   "parent-not-above",
                                                   "root-m",
                                                   "closest-complement",
                                                   "complement-head",
                                                   "no-c-command",
                                                   "not-head",
                                                   "closer-governor",
                                                   "not-complement"};
  return NAMES[static_cast<std::size_t>(why)];
}

std::string_view clause_name(Clause clause) {
  constexpr std::array<std::string_view, 5> NAMES{"", "a", "b", "c", "d"};
  return NAMES[static_cast<std::size_t>(clause)];
}

}  // namespace treviko_walk
