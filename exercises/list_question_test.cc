/*
 * Tests list questions at two levels under fixed labels, so that expected letters follow from node
 * numbers. A table of cases checks the verdict of judge_list_answer alone, and the later tests run
 * a whole question over in-memory input and output and compare all the text written.
 */
#include "exercises/list_question.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/case_name.h"

namespace treviko {
namespace {

using namespace std::string_literals;

// Labels a to o: node n is the letter 'a' + n.
const NodeLabels LABELS{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'};

struct JudgeCase {
  const char* name;
  std::string line;
  NodeList row;
  ListVerdict verdict;

  // GoogleTest finds this by argument-dependent lookup and prints a failing case by its name,
  // which keeps NUL and 0xff bytes out of the report.
  friend void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }
};

// Node 1 dominates d e h i j k.
const NodeList NODE_1 = row_of<DOMINATES>(1);
// Node 9 dominates nothing, so its row is empty and just blank lines are right.
const NodeList LEAF = row_of<DOMINATES>(9);
const NodeList ROOT = row_of<DOMINATES>(0);

// The nul_byte line needs the s suffix: from a plain literal the string would end before the NUL
// and the case would be judged Correct. The byte_ff case covers a byte that is negative where char
// is signed. The root's fourteen nodes take bits 0 to 13, the widest row here.
const JudgeCase JUDGE_CASES[] = {
    {"in_row_order", "d e h i j k", NODE_1, ListVerdict::Correct},
    {"reversed", "k j i h e d", NODE_1, ListVerdict::Correct},
    {"doubled_spaces", "  d  e h   i j k  ", NODE_1, ListVerdict::Correct},
    {"no_spaces", "dehijk", NODE_1, ListVerdict::Correct},
    {"repeats", "d d e h i j k k", NODE_1, ListVerdict::Correct},
    {"one_missing", "d e h i j", NODE_1, ListVerdict::MissingLabel},
    {"all_missing", "", NODE_1, ListVerdict::MissingLabel},
    {"one_stray", "d e h i j k x", NODE_1, ListVerdict::StrayLabel},
    {"stray_outweighs_missing", "d e h i j x", NODE_1, ListVerdict::StrayLabel},
    {"node_outside_the_row", "a d e h i j k", NODE_1, ListVerdict::StrayLabel},
    {"tab_separator", "d\te h i j k", NODE_1, ListVerdict::StrayLabel},
    {"comma_separator", "d,e,h,i,j,k", NODE_1, ListVerdict::StrayLabel},
    {"upper_case", "D e h i j k", NODE_1, ListVerdict::StrayLabel},
    {"nul_byte", "d e h i j k\0"s, NODE_1, ListVerdict::StrayLabel},
    {"byte_ff", "d e h i j k\xff", NODE_1, ListVerdict::StrayLabel},
    {"empty_row_empty_line", "", LEAF, ListVerdict::Correct},
    {"empty_row_spaces", "    ", LEAF, ListVerdict::Correct},
    {"empty_row_letter", "a", LEAF, ListVerdict::StrayLabel},
    {"empty_row_tab", "\t", LEAF, ListVerdict::StrayLabel},
    {"root_all_fourteen", "b c d e f g h i j k l m n o", ROOT, ListVerdict::Correct},
    {"root_one_missing", "b c d e f g h i j k l m n", ROOT, ListVerdict::MissingLabel},
    {"root_itself", "a b c d e f g h i j k l m n o", ROOT, ListVerdict::StrayLabel},
};

class JudgeListAnswerTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeListAnswerTest, Verdict) {
  const JudgeCase& c = GetParam();
  EXPECT_EQ(judge_list_answer(c.line, c.row, LABELS), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Cases, JudgeListAnswerTest, testing::ValuesIn(JUDGE_CASES), transcripts::CaseName());

// Each text is a distinct marker, so the output shows which heading was chosen and whether the
// reminder followed.
constexpr ListQuestion QUESTION{
    .topic = treviko_walk::Topic::Dominance,
    .number = 2,
    .table = row_of<DOMINATED_BY>,
    .prompt = "<ask %c>",
    .congratulation = "<right>",
    .stray_heading = "<stray %c>",
    .missing_heading = "<missing %c>",
    .reminder = "<reminder>",
};

// Returns everything written, prompt included, after checking that the question ran to its end.
std::string asked(const std::string& input, NodeIndex node) {
  MemoryInput in(input);
  std::stringbuf out;
  Session session{.console = {in, out}, .labels = LABELS};
  EXPECT_EQ(ask_list_question(session, QUESTION, node), ExerciseEnd::Finished);
  return out.str();
}

TEST(AskListQuestionTest, FeedbackListsTheWholeRowInOrder) {
  // Node 9 is dominated by 0, 1 and 4: a, b, e.
  EXPECT_EQ(asked("e b a\n", 9), "<ask j><right>");
  // Just e is missing, yet the listing gives the full row.
  EXPECT_EQ(asked("a b\n", 9), "<ask j><missing j>  a  b  e<reminder>");
  // Node 9's own label j is not in its row, so it counts as stray although a, b and e are all
  // present.
  EXPECT_EQ(asked("a b e j\n", 9), "<ask j><stray j>  a  b  e<reminder>");
  // The root has nothing above it: the listing is empty.
  EXPECT_EQ(asked("a\n", 0), "<ask a><stray a><reminder>");
}

TEST(AskListQuestionTest, EndOfInputEndsTheQuestion) {
  MemoryInput in("");
  std::stringbuf out;
  Session session{.console = {in, out}, .labels = LABELS};
  // With no line to read the question ends after its prompt: no verdict, feedback or reminder is
  // written.
  EXPECT_EQ(ask_list_question(session, QUESTION, 3), ExerciseEnd::InputEnded);
  EXPECT_EQ(out.str(), "<ask d>");
}

}  // namespace
}  // namespace treviko
