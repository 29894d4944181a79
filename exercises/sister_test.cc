/*
 * Tests the sister exercise at two levels: whole dialogues at fixed seeds, compared with the exact
 * screen text, and judge_sister_answer called directly with made-up labels. The dialogue tests
 * build their expected text from shared pieces such as BANNER, MENU and CLOSE plus the strings
 * below. The judge tests need neither a session nor a seed.
 */
#include "exercises/sister.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/dialogue.h"

namespace treviko {
namespace {

using namespace std::string_literals;
using namespace treviko::transcripts;

const std::string DEFINITION =
    "\n\n\n\tRemember: X is a sister to Y, iff the node that \n"
    "\timmediately dominates X also immediately dominates Y.\n";
// One newline shorter at the front than DEFINITION, as printed after a wrong answer.
const std::string REMINDER =
    "\n\n\tRemember: X is a sister to Y, iff the node that \n"
    "\timmediately dominates X also immediately dominates Y.\n";

// Seed 4 labels the tree xmntpykdzslavfi and asks about node 8 (z), whose
// sister is node 7 (d).
const std::string SEED_4_OPENING = DEFINITION +
                                   "\n                         x\n"
                                   "                      /     \\  \n"
                                   "                    m         n\n"
                                   "                   / \\       / \\\n"
                                   "                 t    p    y    k\n"
                                   "                 /\\   /\\   /\\   /\\\n"
                                   "                d z  s l  a v  f i\n" +
                                   INSTRUCTIONS + "\n   Node z is a sister of which node(s)?\n";

TEST(SisterExerciseTest, RightAnswerTranscript) {
  // The spaces around d must not count against the answer.
  const Dialogue dialogue = run_dialogue("3\n d \n7\n", 4);
  EXPECT_EQ(dialogue.output,
            BANNER + MENU + SEED_4_OPENING + "\nCongratulations! Your answer is correct.\n" + CLOSE + MENU);
  EXPECT_EQ(dialogue.status, 0);
}

TEST(SisterExerciseTest, WrongAnswerTranscriptShowsTheSister) {
  // The input ends at the menu after the exercise.
  const Dialogue dialogue = run_dialogue("3\nd d\n", 4);
  // Naming the right label twice is still wrong. The newline at the very end appears because the
  // input runs out at the menu; the dialogue above, which ends with 7, has none.
  EXPECT_EQ(dialogue.output, BANNER + MENU + SEED_4_OPENING + "\nSorry, the node z is a sister of:\n  d" + REMINDER +
                                 CLOSE + MENU + "\n");
  EXPECT_EQ(dialogue.status, 0);
}

TEST(SisterExerciseTest, TheRootHasNoSisterToShow) {
  // Seed 43 asks about the root, labelled f.
  const Dialogue dialogue = run_dialogue("3\ny\n7\n", 43);
  const std::string tail =
      "\n   Node f is a sister of which node(s)?\n"
      "\nSorry, the node f is a sister of:\n" +
      REMINDER + CLOSE + MENU;
  // Stops the test here if the output is too short, because the unsigned subtraction below would
  // wrap around.
  ASSERT_GE(dialogue.output.size(), tail.size());
  EXPECT_EQ(dialogue.output.substr(dialogue.output.size() - tail.size()), tail);
}

struct SisterCase {
  // A std::string, not a char pointer, so that the case made of a single zero byte keeps its
  // length of one.
  std::string line;
  NodeIndex sister;
  bool right;
};

const SisterCase SISTER_CASES[] = {
    // Labels are a to o, so node 7 is h.
    {"h", 7, true},      {"  h   ", 7, true},     {"h h", 7, false},     {"hh", 7, false},       {"H", 7, false},
    {"h.", 7, false},    {"\th", 7, false},       {"g", 7, false},       {"", 7, false},         {"\0"s, 7, false},
    {"", NO_NODE, true}, {"    ", NO_NODE, true}, {"a", NO_NODE, false}, {"\t", NO_NODE, false},
};

TEST(SisterJudgeTest, OneLabelAndOnlySpaces) {
  const NodeLabels labels{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'};
  for (const SisterCase& c : SISTER_CASES) {
    SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\", sister " << c.sister);
    EXPECT_EQ(judge_sister_answer(c.line, c.sister, labels), c.right);
  }
}

}  // namespace
}  // namespace treviko
