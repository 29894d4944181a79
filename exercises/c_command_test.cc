#include "exercises/c_command.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/dialogue.h"

namespace treviko {
namespace {

using namespace treviko::transcripts;

const std::string DEFINITION =
    "\n\n\n\tRemember: X c-commands Y iff the node that \n"
    "\timmediatly dominates X also dominates Y, and \n"
    "\tneither X nor Y dominates the other.\n";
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

TEST(CCommandExerciseTest, WrongThenRightTranscript) {
  // The second, shorter answer is judged on its own characters.
  const Dialogue dialogue = run_dialogue("4\nx e p o t s m j\nx\n7\n", 26);
  EXPECT_EQ(dialogue.output,
            BANNER + MENU + DEFINITION + "\n" + SEED_26_TREE + INSTRUCTIONS +
                "\n1. Node z c-commands which node(s)?\n"
                "\nSorry, the node z C-commands:\n  x  e  p  o  t  s  m" +
                REMINDER + "\n\n\n" + SEED_26_TREE + INSTRUCTIONS +
                "\n2. Node z is C-commanded by which node(s)?\n"
                "\n\tCongratulations! Your answer is correct.\n" +
                CLOSE + MENU);
  EXPECT_EQ(dialogue.status, 0);
}

TEST(CCommandExerciseTest, RightThenMissingTranscript) {
  const Dialogue dialogue = run_dialogue("4\nmstopex\n\n7\n", 26);
  EXPECT_EQ(dialogue.output,
            BANNER + MENU + DEFINITION + "\n" + SEED_26_TREE + INSTRUCTIONS +
                "\n1. Node z c-commands which node(s)?\n"
                "\nCongratulations! Your answer is correct.\n" +
                "\n\n\n" + SEED_26_TREE + INSTRUCTIONS +
                "\n2. Node z is C-commanded by which node(s)?\n"
                "\nSorry, the node z is C-commanded by:\n  x" +
                REMINDER + CLOSE + MENU);
}

}  // namespace
}  // namespace treviko
