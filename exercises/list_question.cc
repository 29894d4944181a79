#include "exercises/list_question.h"

#include <array>
#include <limits>

#include "trees/binary_tree.h"

namespace treviko {

namespace {

constexpr std::string_view LISTED_LABEL = "  %c";

using ByteSet = std::array<bool, std::numeric_limits<unsigned char>::max() + 1>;

unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }

}  // namespace

ListVerdict judge_list_answer(std::string_view line, NodeList row, const NodeLabels& labels) {
  // Both passes in one sweep: a stray character settles the verdict before
  // anything missing is looked at, exactly as if the line were read twice.
  ByteSet acceptable{};
  acceptable[byte_of(' ')] = true;
  for (const NodeIndex node : row) acceptable[byte_of(label_of(labels, node))] = true;

  ByteSet seen{};
  for (const char c : line) {
    if (!acceptable[byte_of(c)]) return ListVerdict::StrayLabel;
    seen[byte_of(c)] = true;
  }
  for (const NodeIndex node : row) {
    if (!seen[byte_of(label_of(labels, node))]) return ListVerdict::MissingLabel;
  }
  return ListVerdict::Correct;
}

ExerciseEnd ask_list_question(Session& session, const ListQuestion& question, NodeIndex node) {
  Console& console = session.console;
  const std::string_view node_label = label_text(session.labels, node);
  write_filled(console, question.prompt, node_label);

  const auto line = read_answer_line(console);
  if (!line) return ExerciseEnd::InputEnded;

  const NodeList row = question.table(node);
  switch (judge_list_answer(*line, row, session.labels)) {
    case ListVerdict::Correct:
      write_text(console, question.congratulation);
      return ExerciseEnd::Finished;
    case ListVerdict::StrayLabel:
      write_filled(console, question.stray_heading, node_label);
      break;
    case ListVerdict::MissingLabel:
      write_filled(console, question.missing_heading, node_label);
      break;
  }
  for (const NodeIndex related : row) {
    write_filled(console, LISTED_LABEL, label_text(session.labels, related));
  }
  write_text(console, question.reminder);
  return ExerciseEnd::Finished;
}

ExerciseEnd run_list_exercise(Session& session, std::string_view definition,
                              const ListQuestion& first, const ListQuestion& second) {
  const NodeIndex node = open_binary_tree_exercise(session, definition);
  if (ask_list_question(session, first, node) == ExerciseEnd::InputEnded) {
    return ExerciseEnd::InputEnded;
  }
  print_binary_tree(session.console, session.labels, DrawingForm::Repeat);
  write_text(session.console, ANSWER_INSTRUCTIONS);
  if (ask_list_question(session, second, node) == ExerciseEnd::InputEnded) {
    return ExerciseEnd::InputEnded;
  }
  write_text(session.console, EXERCISE_CLOSE);
  return ExerciseEnd::Finished;
}

}  // namespace treviko
