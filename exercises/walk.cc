#include "exercises/walk.h"

#include "trees/nodes.h"
#include "trees/shapes.h"

namespace treviko_walk {

namespace {

using treviko::PHRASE_NODE_COUNT;
using treviko_shapes::below;
using treviko_shapes::BINARY;
using treviko_shapes::closest_complement;
using treviko_shapes::complement_head;
using treviko_shapes::daughters;
using treviko_shapes::dominates;
using treviko_shapes::is_head;
using treviko_shapes::parent;
using treviko_shapes::PHRASE;
using treviko_shapes::Shape;

// Returns a reference to a constant with static lifetime, so views into it stay valid.
constexpr const Shape& shape_of(Topic topic) { return topic == Topic::Government ? PHRASE : BINARY; }

// Every node above, as a set.
constexpr Nodes above(const Shape& shape, NodeIndex node) {
  Nodes found;
  for (NodeIndex up = parent(shape, node); up != NO_NODE; up = parent(shape, up)) found.add(up);
  return found;
}

// The node right above the commander dominates the other, and neither
// dominates the other.
constexpr bool c_commands(const Shape& shape, NodeIndex commander, NodeIndex other) {
  // The test for a different node is needed because a parent also dominates the commander itself.
  // The root has no parent and c-commands nothing, and that test must come before up is used as an
  // index.
  const NodeIndex up = parent(shape, commander);
  return commander != other && up != NO_NODE && dominates(shape, up, other) && !dominates(shape, commander, other) &&
         !dominates(shape, other, commander);
}

// The nodes a node c-commands, or those that c-command it.
constexpr Nodes c_command_partners(const Shape& shape, NodeIndex node, bool commanding) {
  Nodes found;
  for (NodeIndex other = 0; other < static_cast<NodeIndex>(shape.count); ++other) {
    const NodeIndex commander = commanding ? node : other;
    if (c_commands(shape, commander, commanding ? other : node)) found.add(other);
  }
  return found;
}

// A head governs its closest complement and, beyond what the clauses say
// read alone, that complement's own head.
constexpr Nodes governed_by(NodeIndex governor) {
  Nodes found;
  // For a node that is no head both lookups give NO_NODE, so Nodes::add has to cope with that
  // value.
  found.add(closest_complement(governor));
  found.add(complement_head(governor));
  return found;
}

// Who governs and who is governed, in the definition's A and B.
struct Government {
  NodeIndex a;
  NodeIndex b;
};

// A node that A governs and that governs B, or NO_NODE.
constexpr NodeIndex closer_governor(Government pair) {
  // For A = 1 and B = 3, node 0 lies between: 1 governs 7 and 0, and 0 governs 3. If several nodes
  // fit, the lowest number is returned.
  for (NodeIndex between = 0; between < static_cast<NodeIndex>(PHRASE_NODE_COUNT); ++between) {
    if (governed_by(pair.a).has(between) && governed_by(between).has(pair.b)) return between;
  }
  return NO_NODE;
}

constexpr Nodes just(NodeIndex node) {
  Nodes found;
  found.add(node);
  return found;
}

constexpr Nodes without(Nodes nodes, Nodes taken) {
  // The complement is computed in a wider type, so the result is cast back to the 16 bits of the
  // set.
  return {static_cast<std::uint16_t>(nodes.bits & ~static_cast<unsigned>(taken.bits))};
}

// A step with its asks flag set; stating makes one with the flag clear. The node in by is the one
// the step works through, such as the parent whose daughters are taken.
constexpr Step asking(StepKind kind, Nodes of, Nodes right, NodeIndex by = NO_NODE, Clause clause = Clause::None) {
  return {kind, true, of, by, clause, right};
}

constexpr Step stating(StepKind kind, Nodes of, Nodes right, Clause clause = Clause::None) {
  return {kind, false, of, NO_NODE, clause, right};
}

struct WalkBuilder {
  Walk walk;
  // Does not check for room, so Walk must hold the longest walk built here, which has four steps.
  constexpr void add(const Step& step) { walk.steps[walk.count++] = step; }
};

// The walks on the binary tree. A leaf has no daughters, the root no
// mother: either ends the walk that needs one at once, with that fact.
constexpr Walk binary_walk(Asks question, NodeIndex node) {
  const Nodes self = just(node);
  const NodeIndex up = parent(BINARY, node);
  WalkBuilder built;
  if (question == Asks::Dominates && daughters(BINARY, node).bits == 0) {
    built.add(stating(StepKind::Leaf, self, {}));
    return built.walk;
  }
  if (question != Asks::Dominates && up == NO_NODE) {
    built.add(stating(StepKind::Root, self, {}));
    return built.walk;
  }
  const Nodes right_above = just(up);
  switch (question) {
    case Asks::Dominates:
      built.add(asking(StepKind::Daughters, self, daughters(BINARY, node)));
      built.add(asking(StepKind::Descendants, self, below(BINARY, node)));
      break;
    case Asks::DominatedBy:
      built.add(asking(StepKind::Parent, self, right_above));
      built.add(asking(StepKind::Ancestors, self, above(BINARY, node)));
      break;
    case Asks::SisterOf:
      built.add(asking(StepKind::Parent, self, right_above));
      built.add(asking(StepKind::Daughters, right_above, daughters(BINARY, up)));
      built.add(asking(StepKind::WithoutSelf, self, without(daughters(BINARY, up), self), up));
      break;
    case Asks::CCommands: {
      Nodes subtree = below(BINARY, node);
      subtree.add(node);
      built.add(asking(StepKind::Parent, self, right_above));
      built.add(asking(StepKind::Descendants, right_above, below(BINARY, up)));
      built.add(asking(StepKind::WithoutSubtree, self, without(below(BINARY, up), subtree), up));
      break;
    }
    case Asks::CCommandedBy: {
      const Nodes line = above(BINARY, node);
      Nodes below_line;
      for (NodeIndex ancestor = 0; ancestor < static_cast<NodeIndex>(BINARY.count); ++ancestor) {
        if (line.has(ancestor)) below_line.bits |= daughters(BINARY, ancestor).bits;
      }
      Nodes line_and_self = line;
      line_and_self.add(node);
      built.add(asking(StepKind::Ancestors, self, line));
      built.add(asking(StepKind::DaughtersOfAncestors, line, below_line));
      built.add(asking(StepKind::WithoutLine, self, without(below_line, line_and_self)));
      break;
    }
    case Asks::Governs:
    case Asks::GovernedBy:
      break;
  }
  return built.walk;
}

// The nodes among `nodes` that a closer governor stands between: A governs
// it and it governs B, with the question's node as A (`commanding`) or as
// B. Between any two nodes of the phrase tree there is at most one.
struct Closer {
  Nodes taken;
  NodeIndex between = NO_NODE;
};

constexpr Closer closer_among(NodeIndex node, Nodes nodes, bool commanding) {
  Closer closer;
  for (NodeIndex other = 0; other < static_cast<NodeIndex>(PHRASE_NODE_COUNT); ++other) {
    if (!nodes.has(other)) continue;
    const NodeIndex between = closer_governor(commanding ? Government{node, other} : Government{other, node});
    if (between == NO_NODE) continue;
    closer.taken.add(other);
    closer.between = between;
  }
  return closer;
}

// The nodes left after (c), and its step where it takes any away.
constexpr Nodes add_closer(WalkBuilder& built, NodeIndex node, Nodes nodes, bool commanding) {
  const Closer closer = closer_among(node, nodes, commanding);
  if (closer.taken.bits == 0) return nodes;
  const Nodes left = without(nodes, closer.taken);
  built.add(asking(StepKind::CloserGovernor, closer.taken, left, closer.between, Clause::C));
  return left;
}

constexpr Walk governs_walk(NodeIndex node) {
  const Nodes self = just(node);
  WalkBuilder built;
  if (!is_head(node)) {
    built.add(stating(treviko::phrase_suffix(node) ? StepKind::PhraseNotHead : StepKind::NotHead, self, {}, Clause::B));
    return built.walk;
  }
  const NodeIndex complement = closest_complement(node);
  const Nodes commanded = c_command_partners(PHRASE, node, true);
  built.add(asking(StepKind::CCommands, self, commanded, NO_NODE, Clause::A));
  built.add(stating(StepKind::IsHead, self, self, Clause::B));
  add_closer(built, node, commanded, true);
  built.add(asking(StepKind::ClosestComplement, self, just(complement), NO_NODE, Clause::D));
  if (complement_head(node) != NO_NODE) {
    built.add(asking(StepKind::ComplementHead, self, governed_by(node), complement));
  }
  return built.walk;
}

constexpr Walk governed_walk(NodeIndex node) {
  const Nodes self = just(node);
  WalkBuilder built;
  const Nodes commanders = c_command_partners(PHRASE, node, false);
  if (commanders.bits == 0) {
    built.add(stating(StepKind::Root, self, {}, Clause::A));
    return built.walk;
  }
  Nodes heads;
  for (NodeIndex commander = 0; commander < static_cast<NodeIndex>(PHRASE_NODE_COUNT); ++commander) {
    if (commanders.has(commander) && is_head(commander)) heads.add(commander);
  }
  built.add(asking(StepKind::CCommanders, self, commanders, NO_NODE, Clause::A));
  built.add(stating(StepKind::HeadsAmong, commanders, heads, Clause::B));
  if (heads.bits == 0) return built.walk;
  const Nodes left = add_closer(built, node, heads, false);
  Nodes complemented;
  NodeIndex head_of_phrase = NO_NODE;
  for (NodeIndex head = 0; head < static_cast<NodeIndex>(PHRASE_NODE_COUNT); ++head) {
    if (left.has(head) && closest_complement(head) == node) complemented.add(head);
    if (left.has(head) && complement_head(head) == node) head_of_phrase = head;
  }
  built.add(asking(StepKind::ComplementOf, self, complemented, NO_NODE, Clause::D));
  if (head_of_phrase != NO_NODE) {
    built.add(asking(StepKind::HeadOfComplement, self, just(head_of_phrase), closest_complement(head_of_phrase)));
  }
  return built.walk;
}

constexpr Walk walk_for(const Question& question) {
  const Asks asked = asks(question);
  if (asked == Asks::Governs) return governs_walk(question.node);
  if (asked == Asks::GovernedBy) return governed_walk(question.node);
  return binary_walk(asked, question.node);
}

constexpr Reason stated(bool right, Why why, NodeIndex by, Clause clause = Clause::None) {
  return {right, why, by, clause};
}

// Where m stands against the line through n: below it, above it, or off it.
constexpr Reason by_dominance(NodeIndex asked, NodeIndex node, bool below_right, bool above_right) {
  if (dominates(BINARY, asked, node)) return stated(below_right, Why::Below, asked);
  if (dominates(BINARY, node, asked)) return stated(above_right, Why::Above, asked);
  return stated(false, Why::Elsewhere, asked);
}

constexpr bool on_line(NodeIndex asked, NodeIndex node) {
  return dominates(BINARY, asked, node) || dominates(BINARY, node, asked);
}

constexpr Reason binary_reason(Asks question, NodeIndex asked, NodeIndex node) {
  const NodeIndex asked_parent = parent(BINARY, asked);
  const NodeIndex node_parent = parent(BINARY, node);
  if (node == asked) return stated(false, Why::Itself, asked);
  switch (question) {
    case Asks::Dominates:
    case Asks::DominatedBy:
      return by_dominance(asked, node, question == Asks::Dominates, question == Asks::DominatedBy);
    case Asks::SisterOf:
      if (asked_parent == NO_NODE) return stated(false, Why::Root, asked);
      return stated(node_parent == asked_parent, node_parent == asked_parent ? Why::OtherDaughter : Why::NotDaughter,
                    asked_parent);
    case Asks::CCommands: {
      if (asked_parent == NO_NODE) return stated(false, Why::Root, asked);
      if (on_line(asked, node)) return by_dominance(asked, node, false, false);
      const bool under = dominates(BINARY, asked_parent, node);
      return stated(under, under ? Why::UnderParent : Why::NotUnderParent, asked_parent);
    }
    case Asks::CCommandedBy:
    case Asks::Governs:
    case Asks::GovernedBy:
      break;
  }
  if (node_parent == NO_NODE) return stated(false, Why::RootM, node);
  if (on_line(asked, node)) return by_dominance(asked, node, false, false);
  const bool over = dominates(BINARY, node_parent, asked);
  return stated(over, over ? Why::ParentAbove : Why::ParentNotAbove, node_parent);
}

// Whether A governs B, and if not, the first clause that fails in the
// order the question's walk takes them: the first question asks about one
// A, which is no head or is one for every B; the second checks each A's
// c-command before its being a head.
constexpr Reason government_reason(Government pair, bool head_first) {
  const auto [a, b] = pair;
  if (head_first && !is_head(a)) return stated(false, Why::NotHead, a, Clause::B);
  if (b == closest_complement(a)) return stated(true, Why::ClosestComplement, a, Clause::D);
  if (b == complement_head(a)) return stated(true, Why::ComplementHead, closest_complement(a));
  if (!c_commands(PHRASE, a, b)) return stated(false, Why::NoCCommand, a, Clause::A);
  if (!is_head(a)) return stated(false, Why::NotHead, a, Clause::B);
  if (const NodeIndex between = closer_governor(pair); between != NO_NODE) {
    return stated(false, Why::CloserGovernor, between, Clause::C);
  }
  return stated(false, Why::NotComplement, a, Clause::D);
}

// The kind of step that takes a node in or leaves it out for this reason,
// in the question's walk.
constexpr StepKind deciding_kind(Asks question, Why why) {
  const bool second = question == Asks::GovernedBy;
  switch (why) {
    case Why::Itself:
    case Why::Below:
    case Why::Above:
    case Why::Elsewhere:
      if (question == Asks::Dominates) return StepKind::Descendants;
      if (question == Asks::DominatedBy) return StepKind::Ancestors;
      if (question == Asks::SisterOf) return StepKind::WithoutSelf;
      if (question == Asks::CCommandedBy) {
        return why == Why::Below ? StepKind::DaughtersOfAncestors : StepKind::WithoutLine;
      }
      return why == Why::Above ? StepKind::Descendants : StepKind::WithoutSubtree;
    case Why::OtherDaughter:
    case Why::NotDaughter:
      return StepKind::Daughters;
    case Why::UnderParent:
    case Why::NotUnderParent:
      return StepKind::Descendants;
    case Why::ParentAbove:
    case Why::ParentNotAbove:
    case Why::RootM:
      return StepKind::DaughtersOfAncestors;
    case Why::ClosestComplement:
    case Why::NotComplement:
      return second ? StepKind::ComplementOf : StepKind::ClosestComplement;
    case Why::ComplementHead:
      return second ? StepKind::HeadOfComplement : StepKind::ComplementHead;
    case Why::NoCCommand:
      return second ? StepKind::CCommanders : StepKind::CCommands;
    case Why::NotHead:
      return StepKind::HeadsAmong;
    case Why::CloserGovernor:
      return StepKind::CloserGovernor;
    case Why::Root:
    case Why::Count:
      break;
  }
  return StepKind::Root;
}

// The reason's step: the walk's only step where that states a fact that
// ends it at once (a root, a leaf, a node that is no head), or else the
// first of the kind that decides.
constexpr Reason at_its_step(const Question& question, Reason reason) {
  const Walk walk = walk_for(question);
  if (walk.count == 1 && !walk.steps[0].asks) return reason;
  const StepKind kind = deciding_kind(asks(question), reason.why);
  for (std::size_t step = 0; step < walk.count; ++step) {
    if (walk.steps[step].kind == kind) {
      reason.step = step;
      return reason;
    }
  }
  return reason;
}

}  // namespace

std::span<const NodeIndex> level_order(Topic topic) {
  const Shape& shape = shape_of(topic);
  // Cut to count, so the unused tail of the phrase shape is not shown as nodes.
  return std::span(shape.level_order).first(shape.count);
}

Walk walk_of(const Question& question) { return walk_for(question); }

Reason reason_of(const Question& question, NodeIndex node) {
  const Asks asked = asks(question);
  if (asked == Asks::Governs) return at_its_step(question, government_reason({question.node, node}, true));
  if (asked == Asks::GovernedBy) return at_its_step(question, government_reason({node, question.node}, false));
  return at_its_step(question, binary_reason(asked, question.node, node));
}

}  // namespace treviko_walk
