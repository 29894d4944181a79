/*
 * Checks walks and reasons in two ways: against relation tables and trees written out by hand for
 * every question about every node, and against short lists of expected steps and reasons for
 * chosen nodes. The exhaustive test builds one case for each question and node, asks for the walk,
 * and compares each step with an expectation worked out from that step's kind and the steps before
 * it. It then asks for the reason of each node in the tree and looks at the step that reason
 * points to. Node sets pass between the helpers as bit sets, and the helpers read their own parent
 * arrays, so an error in the shapes behind the walk shows up as a disagreement.
 */
#include "exercises/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "testing/case_name.h"
#include "trees/relation_tables.h"

namespace treviko_walk {
namespace {

using treviko::NodeList;
using treviko::row_of;

// Ties a topic and question number to the relation table that answers it. `table` is called with
// the node asked about, and its row is the whole right answer.
struct TableQuestion {
  const char* name;
  Topic topic;
  std::size_t number;
  treviko::RowLookup table;
};

// Numbers 1 and 2 of a topic are the two directions of one relation: for dominance, 1 asks what
// the node dominates and 2 what dominates it. Pairing a number with the wrong direction would make
// the last step of nearly any walk disagree with its row. Sister has one question, since the
// relation is the same both ways.
const TableQuestion TABLE_QUESTIONS[] = {
    {"dominance_1", Topic::Dominance, 1, row_of<treviko::DOMINATES>},
    {"dominance_2", Topic::Dominance, 2, row_of<treviko::DOMINATED_BY>},
    {"sister", Topic::Sister, 1, row_of<treviko::SISTER_OF>},
    {"c_command_1", Topic::CCommand, 1, row_of<treviko::C_COMMANDS>},
    {"c_command_2", Topic::CCommand, 2, row_of<treviko::C_COMMANDED_BY>},
    {"government_1", Topic::Government, 1, row_of<treviko::GOVERNS>},
    {"government_2", Topic::Government, 2, row_of<treviko::GOVERNED_BY>},
};

struct TableCase {
  std::string name;
  // Points into TABLE_QUESTIONS, which has static storage and so outlives the test parameters.
  const TableQuestion* question;
  NodeIndex node;

  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // object's raw bytes.
  friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<TableCase> every_question_and_node() {
  std::vector<TableCase> cases;
  // The loop variable has to stay a reference: its address goes into each case, and a copy would
  // be gone after the iteration.
  for (const TableQuestion& question : TABLE_QUESTIONS) {
    // The bound depends on the topic, so a government question stops at the end of the smaller
    // phrase tree. Case names come out like sister_node_4.
    for (std::size_t node = 0; node < node_count(question.topic); ++node) {
      cases.push_back(
          {std::string(question.name) + "_node_" + std::to_string(node), &question, static_cast<NodeIndex>(node)});
    }
  }
  return cases;
}

// The trees as drawn, written out here apart from the walk's own working:
// each node's parent; in the phrase tree, heads 0 to 2, whose closest
// complements are 3, 7 and 8, and phrases 4 to 9.
struct Tree {
  // Bounds every loop over the tree. `parent` is sized for the binary tree, so in the phrase tree
  // the entries past `count` are zero and would read as daughters of node 0.
  std::size_t count;
  std::array<NodeIndex, treviko::BINARY_NODE_COUNT> parent;
};

// The parent of node i is (i - 1) / 2, so 9 climbs to 4, then 1, then 0. The root's -1 must equal
// NO_NODE, since that is what stops every climb.
constexpr Tree BINARY_TREE{treviko::BINARY_NODE_COUNT, {-1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}};
// Node 9 is the root, over 2, 6 and 8; node 8 is over 1, 5 and 7; node 7 is over 0, 3 and 4. Each
// phrase thus holds one head, and indexes do not follow depth as they do in the binary tree.
constexpr Tree PHRASE_TREE{treviko::PHRASE_NODE_COUNT, {7, 8, 9, 7, 7, 8, 9, 8, 9, -1}};
constexpr std::array<NodeIndex, 3> COMPLEMENT_OF_HEAD{3, 7, 8};

// The lower bound matters as well: it keeps NO_NODE from counting as a head and from being used as
// an index in complement_of.
bool is_head(NodeIndex node) { return node >= 0 && node <= 2; }
NodeIndex complement_of(NodeIndex head) {
  return is_head(head) ? COMPLEMENT_OF_HEAD[static_cast<std::size_t>(head)] : NO_NODE;
}

// The node must be a real one: NO_NODE would turn into a huge index in the cast. Callers that
// climb therefore test for it before asking again.
NodeIndex parent_in(const Tree& tree, NodeIndex node) { return tree.parent[static_cast<std::size_t>(node)]; }

// Climbs from the parent of `lower`, so a node does not dominate itself. In the binary tree, 1
// dominates 9 by way of 4.
bool dominates(const Tree& tree, NodeIndex upper, NodeIndex lower) {
  for (NodeIndex up = parent_in(tree, lower); up != NO_NODE; up = parent_in(tree, up)) {
    if (up == upper) return true;
  }
  return false;
}

// The root has no parent and so c-commands nothing. In the phrase tree, 1 c-commands 3: its parent
// 8 is above 3 by way of 7, and neither of the two is above the other.
bool c_commands(const Tree& tree, NodeIndex a, NodeIndex b) {
  const NodeIndex up = parent_in(tree, a);
  return a != b && up != NO_NODE && dominates(tree, up, b) && !dominates(tree, a, b) && !dominates(tree, b, a);
}

template <typename Keep>
Nodes nodes_where(const Tree& tree, Keep keep) {
  Nodes found;
  for (NodeIndex node = 0; node < static_cast<NodeIndex>(tree.count); ++node) {
    if (keep(node)) found.add(node);
  }
  return found;
}

// Turns a table row into a set, so the order in which a row lists its nodes plays no part in the
// comparisons.
Nodes from_row(NodeList row) {
  Nodes found;
  for (const NodeIndex node : row) found.add(node);
  return found;
}

Nodes row(const auto& table, NodeIndex node) {
  return from_row(treviko::related_nodes(table[static_cast<std::size_t>(node)]));
}

Nodes only(NodeIndex node) {
  Nodes found;
  found.add(node);
  return found;
}

// The complement is taken in int after promotion, and the cast back to 16 bits is needed because
// braces refuse a narrowing conversion.
Nodes without(Nodes nodes, Nodes taken) { return {static_cast<std::uint16_t>(nodes.bits & ~taken.bits)}; }

// Read from the hand-written table, so the check of clause (c) does not lean on the walk's own
// working of government.
bool governs(NodeIndex a, NodeIndex b) { return row(treviko::GOVERNS, a).has(b); }

// Writes a set as {0,7}, so a failed comparison shows nodes and not a bit mask. The size test puts
// a comma before every node but the first.
std::string names(const Tree& tree, Nodes nodes) {
  std::string said = "{";
  for (NodeIndex node = 0; node < static_cast<NodeIndex>(tree.count); ++node) {
    if (nodes.has(node)) said += (said.size() > 1 ? "," : "") + std::to_string(node);
  }
  return said + "}";
}

// What a step of each kind must hold, worked out from the relation tables
// where the kind is a relation and from the trees' shapes otherwise:
// its `of`, its right nodes, its deciding node and its clause.
struct Meant {
  Nodes of;
  Nodes right;
  // The defaults describe the commonest step, one that asks, with no single deciding node and no
  // clause, so many cases below need to give only two sets.
  NodeIndex by = NO_NODE;
  Clause clause = Clause::None;
  bool asks = true;
};

// Expects what the step's kind demands, whatever the order of kinds. Where a kind is not allowed
// for this node, it returns an empty `of`, which cannot match the step's own and so fails the
// test.
Meant meant(const Question& question, const Walk& walk, std::size_t index) {
  const Step& step = walk.steps[index];
  const NodeIndex n = question.node;
  const Tree& tree = question.topic == Topic::Government ? PHRASE_TREE : BINARY_TREE;
  const Nodes self = only(n);
  // Several kinds work on what the step before left over. The first step has none before it, so it
  // gets an empty set and not a read at index -1.
  const Nodes before = index == 0 ? Nodes{} : walk.steps[index - 1].right;
  const bool government = question.topic == Topic::Government;
  switch (step.kind) {
    case StepKind::Root:
      // In government a root fails clause (a), since nothing c-commands it; on the binary tree no
      // clause is involved.
      return {self, {}, NO_NODE, government ? Clause::A : Clause::None, false};
    case StepKind::Leaf:
      return {self, {}, NO_NODE, Clause::None, false};
    case StepKind::Parent:
      return {self, only(parent_in(tree, n))};
    case StepKind::Ancestors:
      return {self, row(treviko::DOMINATED_BY, n)};
    case StepKind::Daughters:
      // `of` is taken from the step because it differs by question: the node itself when asking
      // what it dominates, its parent when asking for sisters. What is checked is that the right
      // nodes are exactly the daughters of those nodes.
      return {step.of, nodes_where(tree, [&](NodeIndex m) { return step.of.has(parent_in(tree, m)); })};
    case StepKind::Descendants:
      // countr_zero yields the lowest node of the set, which is enough because such a step asks
      // about one node. For an empty set it would give 16, which is no node, so emptiness is
      // tested first.
      return {step.of, nodes_where(tree, [&](NodeIndex m) {
                return step.of.bits != 0 && dominates(tree, std::countr_zero(step.of.bits), m);
              })};
    case StepKind::WithoutSelf:
      return {self, row(treviko::SISTER_OF, n), parent_in(tree, n)};
    case StepKind::WithoutSubtree:
      return {self, row(treviko::C_COMMANDS, n), parent_in(tree, n)};
    case StepKind::DaughtersOfAncestors:
      // For node 3 the step before holds the ancestors 0 and 1, whose daughters are 1, 2, 3 and 4.
      // WithoutLine then drops 1 and 3 and leaves 2 and 4.
      return {before, nodes_where(tree, [&](NodeIndex m) { return before.has(parent_in(tree, m)); })};
    case StepKind::WithoutLine:
      return {self, row(treviko::C_COMMANDED_BY, n)};
    case StepKind::PhraseNotHead:
      return {n >= 4 ? self : Nodes{}, {}, NO_NODE, Clause::B, false};
    case StepKind::NotHead:
      return {n == 3 ? self : Nodes{}, {}, NO_NODE, Clause::B, false};
    case StepKind::CCommands:
      return {self, nodes_where(tree, [&](NodeIndex m) { return c_commands(tree, n, m); }), NO_NODE, Clause::A};
    case StepKind::IsHead:
      return {is_head(n) ? self : Nodes{}, self, NO_NODE, Clause::B, false};
    case StepKind::ClosestComplement:
      return {self, only(complement_of(n)), NO_NODE, Clause::D};
    case StepKind::ComplementHead:
      return {self, row(treviko::GOVERNS, n), complement_of(n)};
    case StepKind::CCommanders:
      return {self, nodes_where(tree, [&](NodeIndex m) { return c_commands(tree, m, n); }), NO_NODE, Clause::A};
    case StepKind::HeadsAmong:
      return {before, nodes_where(tree, [&](NodeIndex m) { return before.has(m) && is_head(m); }), NO_NODE, Clause::B,
              false};
    case StepKind::ComplementOf:
      // The result may well be empty: head 0 is no head's closest complement, and its governor is
      // found only in the step after.
      return {self, nodes_where(tree, [&](NodeIndex h) { return before.has(h) && complement_of(h) == n; }), NO_NODE,
              Clause::D};
    case StepKind::HeadOfComplement: {
      // The head whose complement is n's phrase, n being that phrase's head.
      // The heads it looks among are those (d) looked among.
      const NodeIndex phrase = parent_in(tree, n);
      // One step back is (d), which holds only its own result, so the pool is two back. For node 0
      // that is {1}, left by the closer governor step; the complement of 1 is 7, the parent of 0,
      // so 1 is the governor.
      const Nodes pool = walk.steps[index - 2].right;
      const Nodes heads = nodes_where(tree, [&](NodeIndex h) { return pool.has(h) && complement_of(h) == phrase; });
      return {self, is_head(n) ? heads : Nodes{}, phrase};
    }
    case StepKind::CloserGovernor: {
      // The pool (c) takes from: the nodes n c-commands, or the heads that
      // c-command n; what it takes away has a closer governor, `by`, and
      // what it leaves has none.
      const Nodes pool = walk.steps[index - (walk.steps[index - 1].kind == StepKind::IsHead ? 2 : 1)].right;
      // In question 1 the node asked about is A and m is B; in question 2 they change places, and
      // so does the order of the two lookups.
      const bool first = question.number == 1;
      const auto between = [&](NodeIndex m, NodeIndex c) {
        return first ? governs(n, c) && governs(c, m) : governs(m, c) && governs(c, n);
      };
      const Nodes taken = nodes_where(tree, [&](NodeIndex m) { return pool.has(m) && between(m, step.by); });
      // Collects nodes with any closer governor, while `taken` counts only the one the step names.
      // The two must agree and not be empty. For head 2, node 1 stands before 0 and 7, and no
      // other node stands before anything.
      const Nodes closer = nodes_where(tree, [&](NodeIndex m) {
        return pool.has(m) && nodes_where(tree, [&](NodeIndex c) { return between(m, c); }).bits != 0;
      });
      return {closer.bits == taken.bits && taken.bits != 0 ? taken : Nodes{}, without(pool, taken), step.by, Clause::C};
    }
    case StepKind::Count:
      break;
  }
  return {};
}

// Where neither question nor why says, any step kind but these.
struct Decides {
  Why why;
  std::vector<StepKind> kinds;
};

// The step kinds at which each reason may take its node in or leave it
// out, in a walk that does not end at once on a fact.
const std::vector<Decides> DECIDES = {
    {Why::Itself,
     {StepKind::Descendants, StepKind::Ancestors, StepKind::WithoutSelf, StepKind::WithoutSubtree,
      StepKind::WithoutLine}},
    {Why::Below,
     {StepKind::Descendants, StepKind::Ancestors, StepKind::WithoutSubtree, StepKind::DaughtersOfAncestors}},
    {Why::Above, {StepKind::Descendants, StepKind::Ancestors, StepKind::WithoutLine}},
    {Why::Elsewhere, {StepKind::Descendants, StepKind::Ancestors}},
    {Why::OtherDaughter, {StepKind::Daughters}},
    {Why::NotDaughter, {StepKind::Daughters}},
    {Why::Root, {StepKind::Root}},
    {Why::UnderParent, {StepKind::Descendants}},
    {Why::NotUnderParent, {StepKind::Descendants}},
    {Why::ParentAbove, {StepKind::DaughtersOfAncestors}},
    {Why::ParentNotAbove, {StepKind::DaughtersOfAncestors}},
    {Why::RootM, {StepKind::DaughtersOfAncestors}},
    {Why::ClosestComplement, {StepKind::ClosestComplement, StepKind::ComplementOf}},
    {Why::ComplementHead, {StepKind::ComplementHead, StepKind::HeadOfComplement}},
    {Why::NoCCommand, {StepKind::CCommands, StepKind::CCommanders}},
    {Why::NotHead, {StepKind::HeadsAmong}},
    {Why::CloserGovernor, {StepKind::CloserGovernor}},
    {Why::NotComplement, {StepKind::ClosestComplement, StepKind::ComplementOf}},
};

// A reason with no entry in DECIDES gives false, so a new kind of reason fails the test until its
// steps are listed.
bool decides_at(Why why, StepKind kind) {
  for (const Decides& decides : DECIDES) {
    if (decides.why == why) return std::find(decides.kinds.begin(), decides.kinds.end(), kind) != decides.kinds.end();
  }
  return false;
}

// Whether what the reason says of n and m, with its deciding node, holds
// on the trees; in government A governs B.
bool holds(const Question& question, NodeIndex m, const Reason& reason) {
  const NodeIndex n = question.node;
  const Tree& tree = question.topic == Topic::Government ? PHRASE_TREE : BINARY_TREE;
  // Only the government reasons read `a` and `b`; the others speak of n and m directly.
  const NodeIndex a = question.number == 1 ? n : m;
  const NodeIndex b = question.number == 1 ? m : n;
  const NodeIndex by = reason.by;
  const NodeIndex up = parent_in(tree, n);
  const bool on_line = dominates(tree, n, m) || dominates(tree, m, n);
  switch (reason.why) {
    case Why::Itself:
      return m == n && by == n;
    case Why::Below:
      return dominates(tree, n, m) && by == n;
    case Why::Above:
      return dominates(tree, m, n) && by == n;
    case Why::Elsewhere:
      return m != n && !on_line && by == n;
    case Why::OtherDaughter:
      return row(treviko::SISTER_OF, n).has(m) && by == up;
    case Why::NotDaughter:
      // The parent is tested against NO_NODE because a root has no daughters' mother to name, and
      // that case belongs to the Root reason.
      return up != NO_NODE && parent_in(tree, m) != up && by == up;
    case Why::Root:
      return up == NO_NODE && by == n;
    case Why::UnderParent:
      return by == up && dominates(tree, up, m) && !on_line;
    case Why::NotUnderParent:
      return by == up && up != NO_NODE && !dominates(tree, up, m);
    case Why::ParentAbove:
      return by == parent_in(tree, m) && dominates(tree, by, n) && !on_line;
    case Why::ParentNotAbove:
      return by == parent_in(tree, m) && by != NO_NODE && !dominates(tree, by, n);
    case Why::RootM:
      return parent_in(tree, m) == NO_NODE && by == m;
    case Why::ClosestComplement:
      return complement_of(a) == b && by == a;
    case Why::ComplementHead:
      // For 1 and 0 the complement is 7, which is also the parent of 0. Testing that b is a head
      // does more than pick among daughters: when A is no head its complement is NO_NODE, which
      // would otherwise match the root's missing parent.
      return by == complement_of(a) && parent_in(tree, b) == by && is_head(b);
    case Why::NoCCommand:
      // Holds for a node paired with itself too, since c_commands is false there.
      return !c_commands(tree, a, b) && by == a;
    case Why::NotHead:
      return !is_head(a) && by == a;
    case Why::CloserGovernor:
      return governs(a, by) && governs(by, b);
    case Why::NotComplement:
      return complement_of(a) != b && by == a;
    case Why::Count:
      break;
  }
  return false;
}

class WalkAgreesWithTables : public testing::TestWithParam<TableCase> {};

// The walk and the reasons are worked out from the trees' shapes, the
// tables written out by hand: each checks the other, for every question
// about every node, at every step.
TEST_P(WalkAgreesWithTables, EveryStepMeansItsKindAndEveryReasonItsStep) {
  const TableCase& c = GetParam();
  const Question question{c.question->topic, c.question->number, c.node};
  const Tree& tree = question.topic == Topic::Government ? PHRASE_TREE : BINARY_TREE;
  const Nodes answer = from_row(c.question->table(c.node));

  const Walk walk = walk_of(question);
  // Has to stop the test here: the lines below read the first step and the back of the list, which
  // an empty walk does not have.
  ASSERT_GE(walk.count, 1U);
  EXPECT_EQ(walk.steps[0].of.bits, only(c.node).bits) << "a walk starts from the node asked about";
  EXPECT_EQ(names(tree, walk.listed().back().right), names(tree, answer)) << "the last step is the answer";
  for (std::size_t index = 0; index < walk.count; ++index) {
    const Step& step = walk.steps[index];
    const Meant want = meant(question, walk, index);
    SCOPED_TRACE("step " + std::to_string(index + 1) + ", " + std::string(step_name(step.kind)));
    EXPECT_EQ(names(tree, step.of), names(tree, want.of));
    EXPECT_EQ(names(tree, step.right), names(tree, want.right));
    EXPECT_EQ(step.by, want.by);
    EXPECT_EQ(clause_name(step.clause), clause_name(want.clause));
    EXPECT_EQ(step.asks, want.asks);
  }

  // Such a walk gives the same single step for every node, so the reason may be of a kind that
  // DECIDES does not list for it. Verdict, truth and clause are still checked.
  const bool ends_on_a_fact = walk.count == 1 && !walk.steps[0].asks;
  for (NodeIndex node = 0; node < static_cast<NodeIndex>(tree.count); ++node) {
    const Reason reason = reason_of(question, node);
    SCOPED_TRACE("reason for node " + std::to_string(node) + ", " + std::string(why_name(reason.why)));
    EXPECT_EQ(reason.right, answer.has(node));
    EXPECT_TRUE(holds(question, node, reason)) << "by " << reason.by;
    // Stops the test before the index is used on the next line.
    ASSERT_LT(reason.step, walk.count);
    const Step& step = walk.steps[reason.step];
    EXPECT_EQ(clause_name(reason.clause), clause_name(step.clause)) << "at " << step_name(step.kind);
    if (ends_on_a_fact) continue;
    EXPECT_TRUE(decides_at(reason.why, step.kind)) << "at " << step_name(step.kind);
    // The step takes the node in or leaves it out as the reason says, and
    // no step that asks after it changes that.
    for (std::size_t later = reason.step; later < walk.count; ++later) {
      // Later steps that state a fact are passed over because their nodes need not be answers. For
      // head 1 and node 1 the first step leaves 1 out, as nothing c-commands itself, yet IsHead
      // then lists 1.
      if (later == reason.step || walk.steps[later].asks) {
        EXPECT_EQ(walk.steps[later].right.has(node), reason.right) << "at " << step_name(walk.steps[later].kind);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Every, WalkAgreesWithTables, testing::ValuesIn(every_question_and_node()),
                         treviko::transcripts::CaseName());

struct WalkCase {
  const char* name;
  Question question;
  // The exact order of steps, which the table test leaves open because it judges each step by
  // whatever kind it has.
  std::vector<StepKind> kinds;
};

// Where a closer governor stands between, the walk shows it as a step of
// its own, in both questions; a head governed by the head above it is so
// as the head of that head's complement, after (d) found none.
const WalkCase WALK_CASES[] = {
    {"head_1_governs",
     {Topic::Government, 1, 1},
     {StepKind::CCommands, StepKind::IsHead, StepKind::CloserGovernor, StepKind::ClosestComplement,
      StepKind::ComplementHead}},
    {"head_0_governs", {Topic::Government, 1, 0}, {StepKind::CCommands, StepKind::IsHead, StepKind::ClosestComplement}},
    {"a_phrase_governs", {Topic::Government, 1, 8}, {StepKind::PhraseNotHead}},
    {"head_0_is_governed",
     {Topic::Government, 2, 0},
     {StepKind::CCommanders, StepKind::HeadsAmong, StepKind::CloserGovernor, StepKind::ComplementOf,
      StepKind::HeadOfComplement}},
    {"head_1_is_governed",
     {Topic::Government, 2, 1},
     {StepKind::CCommanders, StepKind::HeadsAmong, StepKind::ComplementOf, StepKind::HeadOfComplement}},
    {"the_top_head_is_governed", {Topic::Government, 2, 2}, {StepKind::CCommanders, StepKind::HeadsAmong}},
};

class WalkCaseTest : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkCaseTest, TakesTheseSteps) {
  const WalkCase& c = GetParam();
  // The walk outlives the loop: its steps are a view into it.
  const Walk walk = walk_of(c.question);
  // Names are compared in place of enum values so that a mismatch prints as readable steps.
  std::vector<std::string_view> taken;
  for (const Step& step : walk.listed()) taken.push_back(step_name(step.kind));
  std::vector<std::string_view> want;
  for (const StepKind kind : c.kinds) want.push_back(step_name(kind));
  EXPECT_EQ(taken, want);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkCaseTest, testing::ValuesIn(WALK_CASES), treviko::transcripts::CaseName());

// `question.node` is n and `node` is m. For n = 3 and m = 9 in c-command, the parent 1 is above 9
// by way of 4, so the reason is UnderParent, decided by 1. The steps are Parent, Descendants and
// WithoutSubtree, and Descendants takes 9 in, which is step 1 counting from zero.
struct ReasonCase {
  const char* name;
  Question question;
  NodeIndex node;
  Reason reason;
};

// The deciding node, clause and step, where a table of the trees alone
// would let another pass.
const ReasonCase REASON_CASES[] = {
    {"c_command_under_the_parent", {Topic::CCommand, 1, 3}, 9, {true, Why::UnderParent, 1, Clause::None, 1}},
    {"c_command_of_a_node_above", {Topic::CCommand, 1, 3}, 0, {false, Why::Above, 3, Clause::None, 1}},
    {"c_command_of_itself", {Topic::CCommand, 1, 3}, 3, {false, Why::Itself, 3, Clause::None, 2}},
    {"c_commanded_by_the_root", {Topic::CCommand, 2, 3}, 0, {false, Why::RootM, 0, Clause::None, 1}},
    {"c_commanded_by_a_parent_not_above", {Topic::CCommand, 2, 3}, 5, {false, Why::ParentNotAbove, 2, Clause::None, 1}},
    {"sister_elsewhere", {Topic::Sister, 1, 4}, 5, {false, Why::NotDaughter, 1, Clause::None, 1}},
    {"sister_itself", {Topic::Sister, 1, 4}, 4, {false, Why::Itself, 4, Clause::None, 2}},
    {"governs_the_complement_head", {Topic::Government, 1, 1}, 0, {true, Why::ComplementHead, 7, Clause::None, 4}},
    {"head_1_and_3_have_0_between", {Topic::Government, 1, 1}, 3, {false, Why::CloserGovernor, 0, Clause::C, 2}},
    {"head_2_and_0_have_1_between", {Topic::Government, 2, 0}, 2, {false, Why::CloserGovernor, 1, Clause::C, 2}},
    {"head_2_and_7_have_1_between", {Topic::Government, 1, 2}, 7, {false, Why::CloserGovernor, 1, Clause::C, 2}},
    {"head_2_and_3_no_complement", {Topic::Government, 1, 2}, 3, {false, Why::NotComplement, 2, Clause::D, 3}},
    {"a_phrase_is_no_head_for_any_node", {Topic::Government, 1, 4}, 0, {false, Why::NotHead, 4, Clause::B, 0}},
    {"a_phrase_is_no_head_for_itself", {Topic::Government, 1, 8}, 8, {false, Why::NotHead, 8, Clause::B, 0}},
    {"governs_not_itself", {Topic::Government, 2, 3}, 3, {false, Why::NoCCommand, 3, Clause::A, 0}},
};

class ReasonTest : public testing::TestWithParam<ReasonCase> {};

// Compares the kind of reason, its node, its clause and its step; whether the node is right is
// checked for every node by the table test.
TEST_P(ReasonTest, NamesTheDecidingNodeAndStep) {
  const ReasonCase& c = GetParam();
  const Reason reason = reason_of(c.question, c.node);
  EXPECT_EQ(why_name(reason.why), why_name(c.reason.why));
  EXPECT_EQ(reason.by, c.reason.by);
  EXPECT_EQ(clause_name(reason.clause), clause_name(c.reason.clause));
  EXPECT_EQ(reason.step, c.reason.step);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReasonTest, testing::ValuesIn(REASON_CASES), treviko::transcripts::CaseName());

}  // namespace
}  // namespace treviko_walk
