/*
 * Checks walk_of and reason_of against the answer tables and against picked cases. The first suite
 * pairs each table's question with every node of its tree, then compares the table row with the
 * right nodes of the walk's last step and with the verdict of the reason for each node. The second
 * suite checks what the tables cannot tell: which reason was given, the node that decided it and
 * the clause it stands on.
 */
#include "exercises/walk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/case_name.h"

namespace treviko_walk {
namespace {

using treviko::NodeList;
using treviko::row_of;

// One question without its node, and the table that answers it: table takes the node asked about
// and gives its row of right nodes.
struct TableQuestion {
  const char* name;
  Topic topic;
  std::size_t number;
  treviko::RowLookup table;
};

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
  // Points into TABLE_QUESTIONS, which has static storage, so it stays valid while the generated
  // cases run.
  const TableQuestion* question;
  NodeIndex node;

  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<TableCase> every_question_and_node() {
  std::vector<TableCase> cases;
  for (const TableQuestion& question : TABLE_QUESTIONS) {
    // The bound depends on the topic, since government is asked on another tree than the rest.
    for (std::size_t node = 0; node < node_count(question.topic); ++node) {
      cases.push_back(
          {std::string(question.name) + "_node_" + std::to_string(node), &question, static_cast<NodeIndex>(node)});
    }
  }
  return cases;
}

class WalkAgreesWithTables : public testing::TestWithParam<TableCase> {};

// The walk and the reasons are worked out from the trees' shapes, the
// tables written out by hand: each checks the other, for every question
// about every node.
TEST_P(WalkAgreesWithTables, LastStepIsTheRowAndEveryReasonAgrees) {
  const TableCase& c = GetParam();
  const Question question{c.question->topic, c.question->number, c.node};
  const NodeList row = c.question->table(c.node);
  // As a set, so the row's order and any repeats do not count in the comparison.
  const std::set<NodeIndex> right(row.begin(), row.end());

  const Walk walk = walk_of(question);
  // Stops the test on an empty walk, since back() on an empty span is undefined.
  ASSERT_GE(walk.count, 1U);
  std::set<NodeIndex> last;
  // Nodes can only be asked has(), so the set is rebuilt by trying each node of the tree.
  for (const NodeIndex node : level_order(question.topic)) {
    if (walk.listed().back().right.has(node)) last.insert(node);
  }
  EXPECT_EQ(last, right) << "last step " << step_name(walk.listed().back().kind);

  // Wrong nodes are asked about too, so a reason that accepts too much fails as surely as one that
  // accepts too little.
  for (std::size_t node = 0; node < node_count(question.topic); ++node) {
    const Reason reason = reason_of(question, static_cast<NodeIndex>(node));
    EXPECT_EQ(reason.right, right.contains(static_cast<NodeIndex>(node)))
        << "node " << node << ": " << why_name(reason.why);
  }
}

INSTANTIATE_TEST_SUITE_P(Every, WalkAgreesWithTables, testing::ValuesIn(every_question_and_node()),
                         treviko::transcripts::CaseName());

// question.node is n and node is m. With {Government, 1, 1} and 3, A is 1 and B is 3, and by 0
// says that 1 governs 0 and 0 governs 3. With {Government, 2, 0} and 2 the roles swap: A is 2, B
// is 0 and the closer governor is 1.
struct ReasonCase {
  const char* name;
  Question question;
  NodeIndex node;
  Reason reason;
};

// The deciding node and clause, where the tables say nothing of them.
const ReasonCase REASON_CASES[] = {
    {"c_command_under_the_parent", {Topic::CCommand, 1, 3}, 9, {true, Why::UnderParent, 1, Clause::None}},
    {"c_command_of_a_node_above", {Topic::CCommand, 1, 3}, 0, {false, Why::Above, 3, Clause::None}},
    {"c_commanded_by_the_root", {Topic::CCommand, 2, 3}, 0, {false, Why::RootM, 0, Clause::None}},
    {"c_commanded_by_a_parent_not_above", {Topic::CCommand, 2, 3}, 5, {false, Why::ParentNotAbove, 2, Clause::None}},
    {"sister_elsewhere", {Topic::Sister, 1, 4}, 5, {false, Why::NotDaughter, 1, Clause::None}},
    {"governs_the_complement_head", {Topic::Government, 1, 1}, 0, {true, Why::ComplementHead, 7, Clause::None}},
    {"head_1_and_3_have_0_between", {Topic::Government, 1, 1}, 3, {false, Why::CloserGovernor, 0, Clause::C}},
    {"head_2_and_0_have_1_between", {Topic::Government, 2, 0}, 2, {false, Why::CloserGovernor, 1, Clause::C}},
    {"head_2_and_7_have_1_between", {Topic::Government, 1, 2}, 7, {false, Why::CloserGovernor, 1, Clause::C}},
    {"head_2_and_3_no_complement", {Topic::Government, 1, 2}, 3, {false, Why::NotComplement, 2, Clause::D}},
    {"a_phrase_is_no_head", {Topic::Government, 1, 4}, 0, {false, Why::NotHead, 4, Clause::B}},
    {"governs_not_itself", {Topic::Government, 2, 3}, 3, {false, Why::NoCCommand, 3, Clause::A}},
};

class ReasonTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonTest, NamesTheDecidingNode) {
  const ReasonCase& c = GetParam();
  const Reason reason = reason_of(c.question, c.node);
  // Comparing names makes a failure print words. reason.right is not compared here; the table
  // suite checks it for every node.
  EXPECT_EQ(why_name(reason.why), why_name(c.reason.why));
  EXPECT_EQ(reason.by, c.reason.by);
  EXPECT_EQ(clause_name(reason.clause), clause_name(c.reason.clause));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReasonTest, testing::ValuesIn(REASON_CASES), treviko::transcripts::CaseName());

}  // namespace
}  // namespace treviko_walk
