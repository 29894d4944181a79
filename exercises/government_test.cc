/*
 * Checks the government exercise at three levels: splitting a typed line into tokens, judging
 * those tokens against the relation tables, and the full two-question dialogue. The judging tests
 * feed the parser's result straight into the judge, with phrase notation allowed for the first
 * question and refused for the second, so a change in either step can fail them. The dialogue
 * tests fix the seed, because the tree's labels and the asked node follow from it.
 */
#include "exercises/government.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/dialogue.h"

namespace treviko {
namespace {

using namespace std::string_literals;
using namespace treviko::transcripts;

struct ParseCase {
  std::string line;
  // True for the "governs" question, whose answers may name phrases; false for "governed by",
  // where a letter with "p" is malformed.
  bool allow_phrase;
  bool malformed;
  std::size_t count;
  // At most KEPT_TOKENS entries, since the test indexes answer.tokens by the same positions: "a b
  // c" counts 3 but keeps only a and b.
  std::vector<GovernmentToken> kept;
};

// Only a space separates tokens, so "\tp" is a phrase whose letter is the tab, while "a\t" is
// malformed because its second character is not p. The s suffix on the last line keeps the NUL in
// the string, which makes its second token two characters long.
const ParseCase PARSE_CASES[] = {
    {"", true, false, 0, {}},
    {"   ", true, false, 0, {}},
    {"a", true, false, 1, {{'a', false}}},
    {"ap", true, false, 1, {{'a', true}}},
    {"  ap   b ", true, false, 2, {{'a', true}, {'b', false}}},
    {"pp p", true, false, 2, {{'p', true}, {'p', false}}},
    {"a b c", true, false, 3, {{'a', false}, {'b', false}}},
    {"ap", false, true, 0, {}},
    {"pp", false, true, 0, {}},
    {"abc", true, true, 0, {}},
    {"app", true, true, 0, {}},
    {"aq", true, true, 0, {}},
    {"a\t", true, true, 0, {}},
    {"\tp", true, false, 1, {{'\t', true}}},
    {"a b\0"s, false, true, 1, {{'a', false}}},
};

TEST(ParseGovernmentAnswerTest, TokensOrMalformed) {
  for (const ParseCase& c : PARSE_CASES) {
    SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\", allow_phrase " << c.allow_phrase);
    const GovernmentAnswer answer = parse_government_answer(c.line, c.allow_phrase);
    EXPECT_EQ(answer.malformed, c.malformed);
    // Count and tokens are not compared for a malformed line, so those columns mean nothing in
    // such rows.
    if (c.malformed) continue;
    EXPECT_EQ(answer.token_count, c.count);
    for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(answer.tokens[i], c.kept[i]) << "token " << i;
  }
}

struct JudgeCase {
  NodeIndex node;
  std::string line;
  // The expected verdict in both tables: GOVERNED_BY_CASES uses it for the governor question.
  bool governs_right;
};

// Labels k m z r h l a, so head 0 and phrase 7 are both k.
const NodeLabels LABELS{'k', 'm', 'z', 'r', 'h', 'l', 'a', 'k', 'm', 'z', '#', '#', '#', '#', '#'};
// The same with head 0 and phrase 7 labelled p.
const NodeLabels P_LABELS{'p', 'm', 'z', 'r', 'h', 'l', 'a', 'p', 'm', 'z', '#', '#', '#', '#', '#'};

// Node 1 governs phrase 7 and head 0, so it takes exactly kp and k: "k k" has the right count but
// names the head twice. Nodes 3, 7 and 9 govern nothing, so a blank line is right, yet "abc" stays
// wrong although it names no node.
const JudgeCase GOVERNS_CASES[] = {
    {0, "r", true},       {0, "rp", false},      {0, "", false},     {0, "r r", false},   {1, "kp k", true},
    {1, "k kp", true},    {1, " k   kp ", true}, {1, "k k", false},  {1, "kp kp", false}, {1, "kp", false},
    {1, "kp k x", false}, {1, "kp\tk", false},   {1, "Kp k", false}, {2, "m mp", true},   {2, "mp", false},
    {3, "", true},        {3, "  ", true},       {3, "r", false},    {7, "", true},       {7, "kp", false},
    {9, "", true},        {9, "z", false},       {9, "zp", false},   {9, "abc", false},
};

TEST(JudgeGovernsAnswerTest, EachNodeOnceInItsOwnNotation) {
  for (const JudgeCase& c : GOVERNS_CASES) {
    SCOPED_TRACE(testing::Message() << "node " << c.node << ", line \"" << c.line << "\"");
    EXPECT_EQ(judge_governs_answer(parse_government_answer(c.line, true), row_of<GOVERNS>(c.node), LABELS),
              c.governs_right);
  }
}

// Here p is both a label and the phrase mark: "pp" is one phrase token and leaves out head 0,
// while "p p" names that head twice.
TEST(JudgeGovernsAnswerTest, ALabelThatIsTheLetterP) {
  const auto judged = [](const char* line) {
    return judge_governs_answer(parse_government_answer(line, true), row_of<GOVERNS>(1), P_LABELS);
  };
  EXPECT_TRUE(judged("pp p"));
  EXPECT_TRUE(judged("p pp"));
  EXPECT_FALSE(judged("p p"));
  EXPECT_FALSE(judged("pp"));
}

// Heads and phrases alike are answered with the governor's bare letter: head 0 and phrase 7 both
// take m. Node 1 has a governor, so its blank line is wrong, unlike those of nodes 2, 4 and 9.
const JudgeCase GOVERNED_BY_CASES[] = {
    {0, "m", true},   {0, "mp", false}, {3, "k", true}, {3, "k k", false}, {7, " m ", true},
    {7, "mp", false}, {7, "M", false},  {8, "z", true}, {2, "", true},     {2, "z", false},
    {9, "  ", true},  {9, "zp", false}, {4, "", true},  {1, "", false},
};

TEST(JudgeGovernedByAnswerTest, TheGovernorsLetterOrNothing) {
  for (const JudgeCase& c : GOVERNED_BY_CASES) {
    SCOPED_TRACE(testing::Message() << "node " << c.node << ", line \"" << c.line << "\"");
    EXPECT_EQ(judge_governed_by_answer(parse_government_answer(c.line, false), only_node(GOVERNED_BY, c.node), LABELS),
              c.governs_right);
  }
  // A governor labelled p is typed as that one letter.
  EXPECT_TRUE(judge_governed_by_answer(parse_government_answer("p", false), 0, P_LABELS));
  EXPECT_FALSE(judge_governed_by_answer(parse_government_answer("pp", false), 0, P_LABELS));
}

// Opens the transcript and differs from REMINDER only by one more leading newline. Transcripts are
// compared whole, so each space and letter counts.
const std::string DEFINITION =
    "\n\n\tRemember: A governs B iff\n"
    "\t\ta) A syntactically c-commands B,\n"
    "\t\tb) A is a head,\n"
    "\t\tc) there is no closeer governor C such that \n"
    "\t\t   A governs C, and C governs B,\n"
    "\t\td) B is the closest complement of A.\n";
const std::string REMINDER =
    "\n\tRemember: A governs B iff\n"
    "\t\ta) A syntactically c-commands B,\n"
    "\t\tb) A is a head,\n"
    "\t\tc) there is no closeer governor C such that \n"
    "\t\t   A governs C, and C governs B,\n"
    "\t\td) B is the closest complement of A.\n";
const std::string CONGRATULATION = "\n\tCongratulations! Your answer is correct.\n";

// Seed 2 labels the phrase tree ypvstdw and asks about head 1 (p), which
// governs phrase 7 (yp) and head 0 (y) and is governed by head 2 (v).
const std::string SEED_2_TREE =
    "                          vp\n"
    "                       /  |  \\  \n"
    "                     v    pp   wp\n"
    "                       /  |  \\\n"
    "                     p    yp   dp\n"
    "                       /  |  \\\n"
    "                     y    s    tp\n";

TEST(GovernmentExerciseTest, HeadNodeTranscripts) {
  const auto exercise = [](std::string first_feedback, std::string second_feedback) {
    return two_question_transcript({DEFINITION, SEED_2_TREE, "\n1. Node p governs which node(s)?\n",
                                    std::move(first_feedback), "\n2. Node p is governed by which node(s)?\n",
                                    std::move(second_feedback)});
  };
  // "y yp" is right although the row lists yp first. The second answer fails because vp is not a
  // bare letter, even though v is the governor.
  EXPECT_EQ(run_dialogue("6\ny yp\nvp\n7\n", 2).output,
            exercise(CONGRATULATION, "\nSorry, the node p is governed by:  v\n" + REMINDER));
  EXPECT_EQ(run_dialogue("6\ny\nv\n7\n", 2).output,
            exercise("\nSorry, the node p governs:\n  yp  y" + REMINDER, CONGRATULATION));
}

// Seed 1 labels the phrase tree qmzrhla and asks about the root phrase 9
// (zp), which governs nothing and has no governor.
const std::string SEED_1_TREE =
    "                          zp\n"
    "                       /  |  \\  \n"
    "                     z    mp   ap\n"
    "                       /  |  \\\n"
    "                     m    qp   lp\n"
    "                       /  |  \\\n"
    "                     q    r    hp\n";

TEST(GovernmentExerciseTest, PhraseNodeTranscripts) {
  const auto exercise = [](std::string first_feedback, std::string second_feedback) {
    return two_question_transcript({DEFINITION, SEED_1_TREE, "\n1. Node zp governs which node(s)?\n",
                                    std::move(first_feedback), "\n2. Node zp is governed by which node(s)?\n",
                                    std::move(second_feedback)});
  };
  // Neither question has a node to name, so the typed tokens are wrong and the listing after each
  // heading is empty.
  EXPECT_EQ(run_dialogue("6\nzp\nq\n7\n", 1).output, exercise("\nSorry, the node zp governs:\n" + REMINDER,
                                                              "\nSorry, the node zp is governed by:  \n" + REMINDER));
  // A line of one space and an empty line both count as answers that name nothing, which is right
  // for this node.
  EXPECT_EQ(run_dialogue("6\n \n\n7\n", 1).output, exercise(CONGRATULATION, CONGRATULATION));
}

}  // namespace
}  // namespace treviko
