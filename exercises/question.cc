/*
 * Builds the usual feedback to a wrong answer by appending to one buffer, the heading first and
 * then the right nodes in row order.
 */
#include "exercises/question.h"

#include "trees/phrase_tree.h"

namespace treviko {

void fill_sorry(FilledText& sorry, std::string_view heading, const QuestionTexts& question, const NodeLabels& labels) {
  fill(sorry, heading, label_text(labels, question.asked.node));
  for (const NodeIndex node : question.right) {
    // The topic is tested first because phrase_suffix goes by node number alone, and binary-tree
    // nodes use the same numbers.
    fill(sorry, treviko_walk::on_phrase_tree(question.asked.topic) && phrase_suffix(node) ? "  %cp" : "  %c",
         label_text(labels, node));
  }
}

}  // namespace treviko
