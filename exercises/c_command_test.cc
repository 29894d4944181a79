/*
 * Plays the exercise through the whole program with a fixed seed and compares the complete output.
 * Each case gives two answer lines and the feedback expected for each, and the shared test body
 * puts them between the menu choice and quit.
 */
#include "exercises/c_command.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/case_name.h"
#include "testing/dialogue.h"

namespace treviko {
namespace {

using namespace treviko::transcripts;

const std::string DEFINITION =
    "\n\n\n\tRemember: X c-commands Y iff the node that \n"
    "\timmediatly dominates X also dominates Y, and \n"
    "\tneither X nor Y dominates the other.\n";
// Written out in full, with one leading newline fewer than DEFINITION, so that the expected text
// does not depend on how the exercise shortens its own.
const std::string REMINDER =
    "\n\n\tRemember: X c-commands Y iff the node that \n"
    "\timmediatly dominates X also dominates Y, and \n"
    "\tneither X nor Y dominates the other.\n";

// Seed 26 labels the tree izxcjepgkbnotsm and asks about node 1 (z): it
// c-commands x e p o t s m and is c-commanded by x.
const std::string SEED_26_TREE =
    "                         i\n"
    "                      /     \\  \n"
    "                    z         x\n"
    "                   / \\       / \\\n"
    "                 c    j    e    p\n"
    "                 /\\   /\\   /\\   /\\\n"
    "                g k  b n  o t  s m\n";

struct CCommandCase {
  const char* name;
  std::string answers;
  std::string first_feedback;
  std::string second_feedback;

  friend void PrintTo(const CCommandCase& c, std::ostream* os) { *os << c.name; }
};

// In the first case j is the stray, since it lies below z and z dominates it. In the second,
// letters without spaces and in reverse order still count as right, and the empty line leaves out
// x.
const CCommandCase C_COMMAND_CASES[] = {
    // The second, shorter answer is judged on its own characters.
    {"first_stray_second_right", "x e p o t s m j\nx\n",
     "\nSorry, the node z C-commands:\n  x  e  p  o  t  s  m" + REMINDER,
     "\n\tCongratulations! Your answer is correct.\n"},
    {"first_right_second_missing", "mstopex\n\n", "\nCongratulations! Your answer is correct.\n",
     "\nSorry, the node z is C-commanded by:\n  x" + REMINDER},
};

class CCommandExerciseTest : public testing::TestWithParam<CCommandCase> {};

TEST_P(CCommandExerciseTest, WholeTranscript) {
  const CCommandCase& c = GetParam();
  // The answers must hold exactly two lines. With fewer, the 7 would be read as an answer instead
  // of as the choice to quit.
  const Dialogue dialogue = run_dialogue("4\n" + c.answers + "7\n", 26);
  EXPECT_EQ(dialogue.output, two_question_transcript(
                                 {DEFINITION, SEED_26_TREE, "\n1. Node z c-commands which node(s)?\n", c.first_feedback,
                                  "\n2. Node z is C-commanded by which node(s)?\n", c.second_feedback}));
  // A wrong answer does not change the exit status.
  EXPECT_EQ(dialogue.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CCommandExerciseTest, testing::ValuesIn(C_COMMAND_CASES), transcripts::CaseName());

}  // namespace
}  // namespace treviko
