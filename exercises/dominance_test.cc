/*
 * Checks the dominance exercise from menu choice to quit, using a seed whose tree and node are
 * known. The cases cover right, missing and stray answers to both questions, and a separate test
 * ends the input between the two.
 */
#include "exercises/dominance.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/case_name.h"
#include "testing/dialogue.h"

namespace treviko {
namespace {

using namespace treviko::transcripts;

const std::string DEFINITION =
    "\n\n\n\tRemember: A node X dominates a node Y if X is a phrasal node, \n"
    "\tand Y is a node within the phrasal node X, or if Y occurs within \n"
    "\ta phrasal node that occurs within X.\n";

// Seed 45 labels the tree dvujowkrmqbsfeg and asks about node 1 (v): it
// dominates j o r m q b and is dominated by d.
const std::string SEED_45_TREE =
    "                         d\n"
    "                      /     \\  \n"
    "                    v         u\n"
    "                   / \\       / \\\n"
    "                 j    o    w    k\n"
    "                 /\\   /\\   /\\   /\\\n"
    "                r m  q b  s f  e g\n";

struct DominanceCase {
  const char* name;
  std::string answers;
  std::string first_feedback;
  std::string second_feedback;

  friend void PrintTo(const DominanceCase& c, std::ostream* os) { *os << c.name; }
};

// The first answer has its letters out of order and a double space, yet is right. The second
// leaves out b and gets the missing heading. In the third, u is a stray because it is the sister
// of v, and v is one because a node does not dominate itself.
const DominanceCase DOMINANCE_CASES[] = {
    {"first_right_second_missing", "b q  m r o j\n\n", "\nCongratulations! Your answer is correct.\n",
     "\nSorry, the node v is dominated by:\n  d" + DEFINITION},
    {"first_missing_second_right", "j o r m q\nd\n", "\nSorry, the node v dominatess:\n  j  o  r  m  q  b" + DEFINITION,
     "\n\tCongratulations! Your answer is correct.\n"},
    {"first_stray_second_stray", "j o r m q b u\nd v\n",
     "\nSorry, the node v dominates:\n  j  o  r  m  q  b" + DEFINITION,
     "\nSorry, the node v is dominated by:\n  d" + DEFINITION},
};

class DominanceExerciseTest : public testing::TestWithParam<DominanceCase> {};

TEST_P(DominanceExerciseTest, WholeTranscript) {
  const DominanceCase& c = GetParam();
  // Menu number 1 starts the exercise, and the final 7 is read only after both answer lines are
  // used up.
  const Dialogue dialogue = run_dialogue("1\n" + c.answers + "7\n", 45);
  EXPECT_EQ(dialogue.output, two_question_transcript(
                                 {DEFINITION, SEED_45_TREE, "\n1. Node v dominates which node(s)?\n", c.first_feedback,
                                  "\n2. Node v is dominated by which node(s)?\n", c.second_feedback}));
  EXPECT_EQ(dialogue.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DominanceExerciseTest, testing::ValuesIn(DOMINANCE_CASES), transcripts::CaseName());

// The end of input must pass from the question through run_exercise and the menu pass to
// run_tutor, without the closing blank lines or another menu being written on the way.
TEST(DominanceExerciseTest, InputEndingBeforeTheSecondAnswerEndsTheRun) {
  const Dialogue dialogue = run_dialogue("1\nj o r m q b\n", 45);
  // The first of the two last newlines belongs to the prompt, the second is the one run_tutor adds
  // when input ends.
  const std::string tail = "\n2. Node v is dominated by which node(s)?\n\n";
  EXPECT_EQ(dialogue.output.substr(dialogue.output.size() - tail.size()), tail);
  EXPECT_EQ(dialogue.status, 0);
}

}  // namespace
}  // namespace treviko
