#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "driver/session.h"
#include "exercises/exercise.h"
#include "trees/labels.h"
#include "trees/relation_tables.h"

namespace treviko {

// One answer token: a letter alone names a head (or the bare complement),
// a letter followed by "p" names a phrase.
struct GovernmentToken {
  char letter;
  bool phrase;

  friend bool operator==(const GovernmentToken&, const GovernmentToken&) = default;
};

// No right answer has more than two tokens, so only the first two are kept;
// the count says how many the line held.
inline constexpr std::size_t KEPT_TOKENS = 2;

struct GovernmentAnswer {
  bool malformed = false;
  std::size_t token_count = 0;
  std::array<GovernmentToken, KEPT_TOKENS> tokens{};
};

// Splits an answer at its spaces into tokens of one character, or, when
// allow_phrase, one character and "p". Any other token makes the answer
// malformed.
GovernmentAnswer parse_government_answer(std::string_view line, bool allow_phrase);

// Right when the tokens name the nodes of row, each once, in any order, each
// in its own notation.
bool judge_governs_answer(const GovernmentAnswer& answer, NodeList row, const NodeLabels& labels);

// Right when the one token is the governor's letter, or, for a node with no
// governor (NO_NODE), when there is no token.
bool judge_governed_by_answer(const GovernmentAnswer& answer, NodeIndex governor, const NodeLabels& labels);

// Menu 6: which nodes a random node of a fresh phrase tree governs, then
// which node governs it.
ExerciseEnd run_government_exercise(Session& session);
inline constexpr MenuRow GOVERNMENT_ROW{6, run_government_exercise};

}  // namespace treviko
