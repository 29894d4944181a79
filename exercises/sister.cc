/*
 * Runs the sister exercise: run_exercise gets the definition, the binary tree, a count of one and
 * ask_sister_question. That function gathers the question's texts and hands ask_question a
 * closure, which judges the typed line with judge_sister_answer and fills in the apology only when
 * the answer is wrong.
 */
#include "exercises/sister.h"

#include <algorithm>

#include "exercises/question.h"

namespace treviko {

namespace {

constexpr std::string_view DEFINITION =
    "\n\n\n\tRemember: X is a sister to Y, iff the node that \n"
    "\timmediately dominates X also immediately dominates Y.\n";
// After a wrong answer the definition comes one blank line closer.
constexpr std::string_view REMINDER = DEFINITION.substr(1);

constexpr std::string_view PROMPT = "\n   Node %c is a sister of which node(s)?\n";
constexpr std::string_view HEADING = "\nSorry, the node %c is a sister of:\n";

}  // namespace

bool judge_sister_answer(std::string_view line, NodeIndex sister, const NodeLabels& labels) {
  const auto typed = std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; });
  // Comes before the label is looked up, since the root has no sister whose label could be read.
  if (sister == NO_NODE) return typed == 0;
  // The count is tested first, so the search surely finds a character to index. " d " counts 1 and
  // can match; "d d" counts 2 and is wrong.
  return typed == 1 && line[line.find_first_not_of(' ')] == label_of(labels, sister);
}

namespace {

ExerciseEnd ask_sister_question(Session& session, std::size_t /*number*/, NodeIndex node) {
  const QuestionTexts question{{treviko_walk::Topic::Sister, 1, node},
                               PROMPT,
                               row_of<SISTER_OF>(node),
                               AnswerReading::Characters,
                               CONGRATULATION,
                               REMINDER};
  const NodeIndex sister = only_node(SISTER_OF, node);
  return ask_question(session, question, [&](std::string_view line, FilledText& sorry) {
    if (judge_sister_answer(line, sister, session.labels)) return true;
    fill_sorry(sorry, HEADING, question, session.labels);
    return false;
  });
}

}  // namespace

ExerciseEnd run_sister_exercise(Session& session) {
  return run_exercise(session, DEFINITION, BINARY_PRACTICE_TREE, 1, ask_sister_question);
}

}  // namespace treviko
