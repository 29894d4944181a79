#include "exercises/sister.h"

#include <algorithm>

#include "driver/console_reads.h"

namespace treviko {

namespace {

constexpr std::string_view DEFINITION =
    "\n\n\n\tRemember: X is a sister to Y, iff the node that \n"
    "\timmediately dominates X also immediately dominates Y.\n";
// After a wrong answer the definition comes one blank line closer.
constexpr std::string_view REMINDER = DEFINITION.substr(1);

constexpr std::string_view PROMPT = "\n   Node %c is a sister of which node(s)?\n";
constexpr std::string_view HEADING = "\nSorry, the node %c is a sister of:\n";
constexpr std::string_view LISTED_LABEL = "  %c";

}  // namespace

bool judge_sister_answer(std::string_view line, NodeIndex sister, const NodeLabels& labels) {
  const auto typed = std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; });
  if (sister == NO_NODE) return typed == 0;
  return typed == 1 && line[line.find_first_not_of(' ')] == label_of(labels, sister);
}

ExerciseEnd run_sister_exercise(Session& session) {
  Console& console = session.console;
  const NodeIndex node = open_binary_tree_exercise(session, DEFINITION);
  const Asked asked{"sister", 1, node, false};
  write_prompt(session, asked, PROMPT);

  const auto line = read_answer_line(console);
  if (!line) return ExerciseEnd::InputEnded;

  const NodeIndex sister = only_node(SISTER_OF, node);
  const bool correct = judge_sister_answer(*line, sister, session.labels);
  // Filled before it is written, so that the note of the verdict has it.
  FilledText sorry;
  if (!correct) {
    fill(sorry, HEADING, label_text(session.labels, node));
    if (sister != NO_NODE) fill(sorry, LISTED_LABEL, label_text(session.labels, sister));
  }
  write_feedback(
      session, asked,
      {correct, row_of<SISTER_OF>(node), *line, AnswerReading::Characters, correct ? CONGRATULATION : sorry.view()});
  if (!correct) write_text(console, REMINDER);
  write_text(console, EXERCISE_CLOSE);
  return ExerciseEnd::Finished;
}

}  // namespace treviko
