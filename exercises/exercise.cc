#include "exercises/exercise.h"

#include "trees/binary_tree.h"

namespace treviko {

NodeIndex open_binary_tree_exercise(Session& session, std::string_view definition) {
  write_text(session.console, definition);
  draw_distinct_labels(session.random, session.labels, BINARY_NODE_COUNT);
  print_binary_tree(session.console, session.labels, DrawingForm::First);
  write_text(session.console, ANSWER_INSTRUCTIONS);
  return pick_node(session.random, static_cast<std::int32_t>(BINARY_NODE_COUNT));
}

}  // namespace treviko
