/*
 * Runs the two government questions, whose answers name nodes as tokens, so that a head and a
 * phrase with the same letter stay distinct. Each answer line is first parsed into tokens, then
 * judged against the node's row or its single governor, and a wrong one gets feedback built from
 * the heading that suits the node. The parser and both judges touch no session, so they can be
 * called on their own.
 */
#include "exercises/government.h"

#include <algorithm>

#include "exercises/question.h"
#include "trees/phrase_tree.h"

namespace treviko {

namespace {

constexpr std::string_view DEFINITION =
    "\n\n\tRemember: A governs B iff\n"
    "\t\ta) A syntactically c-commands B,\n"
    "\t\tb) A is a head,\n"
    "\t\tc) there is no closeer governor C such that \n"
    "\t\t   A governs C, and C governs B,\n"
    "\t\td) B is the closest complement of A.\n";
// After a wrong answer the definition comes one blank line closer.
constexpr std::string_view REMINDER = DEFINITION.substr(1);

// Each text in the form for a head or bare complement, then for a phrase.
struct NodeForms {
  std::string_view bare;
  std::string_view phrase;

  // The choice rests on the node's position in the phrase tree, not on its drawn label.
  [[nodiscard]] std::string_view for_node(NodeIndex node) const { return phrase_suffix(node) ? phrase : bare; }
};

constexpr NodeForms GOVERNS_PROMPT{"\n1. Node %c governs which node(s)?\n", "\n1. Node %cp governs which node(s)?\n"};
constexpr NodeForms GOVERNS_HEADING{"\nSorry, the node %c governs:\n", "\nSorry, the node %cp governs:\n"};
constexpr NodeForms GOVERNED_BY_PROMPT{"\n2. Node %c is governed by which node(s)?\n",
                                       "\n2. Node %cp is governed by which node(s)?\n"};
// The first %c is the node asked about and the second its governor, so fill needs the marks in
// that order.
constexpr NodeForms GOVERNED_BY_FEEDBACK{"\nSorry, the node %c is governed by:  %c\n",
                                         "\nSorry, the node %cp is governed by:  %c\n"};

// The size test comes first, so at may equal line.size() but must not exceed it.
bool ends_token(std::string_view line, std::size_t at) { return at == line.size() || line[at] == ' '; }

// Builds the one notation accepted for a node: the right letter with a wrong or absent "p"
// compares unequal.
GovernmentToken token_for(NodeIndex node, const NodeLabels& labels) {
  return {label_of(labels, node), phrase_suffix(node)};
}

}  // namespace

// With phrases allowed, "b  cp" gives the tokens b and c-phrase, "pp" gives the phrase p, and "bc"
// is malformed. An empty line or one of spaces gives no tokens and is well formed.
GovernmentAnswer parse_government_answer(std::string_view line, bool allow_phrase) {
  GovernmentAnswer answer;
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at == line.size()) return answer;

    GovernmentToken token{line[at++], false};
    if (!ends_token(line, at)) {
      // Reading line[at] is in range here because ends_token has just ruled out the end of the
      // line; after a "p", at + 1 is at most line.size().
      if (!allow_phrase || line[at] != 'p' || !ends_token(line, at + 1)) {
        // Parsing stops at the first bad token and leaves the earlier ones in place, so judges
        // must test malformed before the tokens.
        answer.malformed = true;
        return answer;
      }
      token.phrase = true;
      ++at;
    }
    // The count goes on past the array: "a b c" keeps a and b but counts 3, which lets the judges
    // reject it.
    if (answer.token_count < KEPT_TOKENS) answer.tokens[answer.token_count] = token;
    ++answer.token_count;
  }
}

bool judge_governs_answer(const GovernmentAnswer& answer, NodeList row, const NodeLabels& labels) {
  // For an empty row, zero tokens pass here and all_of over nothing is true, so just pressing
  // Enter is right.
  if (answer.malformed || answer.token_count != row.size()) return false;
  // first() needs a count within KEPT_TOKENS. The count equals the row's size by now, so a table
  // with longer rows would need a larger array.
  const auto given = std::span(answer.tokens).first(answer.token_count);
  // The nodes of a row have distinct notations, so as many tokens as nodes,
  // each node named once, means every token names a different node.
  return std::all_of(row.begin(), row.end(), [&](NodeIndex node) {
    // Exactly one match is required: for a row of b and c, the answer "b b" has the right count
    // but finds b twice and c not at all.
    return std::count(given.begin(), given.end(), token_for(node, labels)) == 1;
  });
}

bool judge_governed_by_answer(const GovernmentAnswer& answer, NodeIndex governor, const NodeLabels& labels) {
  if (answer.malformed) return false;
  // Must come before token_for, since NO_NODE is no index into the labels.
  if (governor == NO_NODE) return answer.token_count == 0;
  return answer.token_count == 1 && answer.tokens[0] == token_for(governor, labels);
}

namespace {

ExerciseEnd ask_governs_question(Session& session, NodeIndex node) {
  const QuestionTexts question{{treviko_walk::Topic::Government, 1, node},
                               GOVERNS_PROMPT.for_node(node),
                               row_of<GOVERNS>(node),
                               AnswerReading::Tokens,
                               INDENTED_CONGRATULATION,
                               REMINDER};
  return ask_question(session, question, [&](std::string_view line, FilledText& sorry) {
    if (judge_governs_answer(parse_government_answer(line, true), question.right, session.labels)) return true;
    // Only heads govern, so a phrase's heading is followed by no listing.
    fill_sorry(sorry, GOVERNS_HEADING.for_node(node), question, session.labels);
    return false;
  });
}

ExerciseEnd ask_governed_by_question(Session& session, NodeIndex node) {
  const QuestionTexts question{{treviko_walk::Topic::Government, 2, node},
                               GOVERNED_BY_PROMPT.for_node(node),
                               row_of<GOVERNED_BY>(node),
                               AnswerReading::Tokens,
                               INDENTED_CONGRATULATION,
                               REMINDER};
  const NodeIndex governor = only_node(GOVERNED_BY, node);
  return ask_question(session, question, [&](std::string_view line, FilledText& sorry) {
    // Phrases are not allowed here, so a letter with a "p" makes the answer malformed, and
    // therefore wrong, even when the letter is the governor's.
    if (judge_governed_by_answer(parse_government_answer(line, false), governor, session.labels)) return true;
    // Without a governor the second mark stays empty and the line ends
    // after the two spaces.
    const NodeLabels& labels = session.labels;
    const std::array<char, 2> marks{label_of(labels, node), governor == NO_NODE ? '\0' : label_of(labels, governor)};
    // Without a governor just one mark is passed, so the '\0' placeholder does not reach the
    // output.
    fill(sorry, GOVERNED_BY_FEEDBACK.for_node(node), {marks.data(), governor == NO_NODE ? 1U : 2U});
    return false;
  });
}

ExerciseEnd ask_government_question(Session& session, std::size_t number, NodeIndex node) {
  return number == 1 ? ask_governs_question(session, node) : ask_governed_by_question(session, node);
}

}  // namespace

ExerciseEnd run_government_exercise(Session& session) {
  return run_exercise(session, DEFINITION, PHRASE_PRACTICE_TREE, 2, ask_government_question);
}

}  // namespace treviko
