#include "exercises/exercise.h"

#include <cstdint>

#include "trees/binary_tree.h"
#include "trees/phrase_tree.h"

namespace treviko {

const PracticeTree BINARY_PRACTICE_TREE{BINARY_NODE_COUNT, draw_binary_labels, print_binary_tree};
const PracticeTree PHRASE_PRACTICE_TREE{PHRASE_NODE_COUNT, draw_phrase_labels, print_phrase_tree};

ExerciseEnd run_exercise(Session& session, std::string_view definition, const PracticeTree& tree, std::size_t questions,
                         AskQuestion ask) {
  write_text(session.console, definition);
  tree.draw_labels(session.random, session.labels);
  // The node is picked right after the labels, before anything is written
  // of the tree: drawing it takes nothing from the generator.
  const NodeIndex node = pick_node(session.random, static_cast<std::int32_t>(tree.nodes));
  for (std::size_t number = 1; number <= questions; ++number) {
    tree.print(session.console, session.labels, number == 1 ? DrawingForm::First : DrawingForm::Repeat);
    write_text(session.console, ANSWER_INSTRUCTIONS);
    if (ask(session, number, node) == ExerciseEnd::InputEnded) return ExerciseEnd::InputEnded;
  }
  write_text(session.console, EXERCISE_CLOSE);
  return ExerciseEnd::Finished;
}

}  // namespace treviko
