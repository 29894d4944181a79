#pragma once

// Runs whole dialogues in memory for the tests, and holds the texts that
// stand in every transcript, written out here apart from the code so a
// changed byte on either side shows.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/tutor.h"
#include "exercises/dispatch_table.h"

namespace treviko::transcripts {

struct Dialogue {
  std::string output;
  int status;
};

inline Dialogue run_dialogue(std::string_view input, std::uint32_t seed) {
  MemoryInput in(input);
  std::stringbuf out;
  const int status = run_tutor(DISPATCH_TABLE, in, out, seed);
  return {out.str(), status};
}

inline const std::string BANNER = "\tTreviko for basic Linguistics concepts\n";

inline const std::string MENU =
    "\n\tWhat do you want to practice?\n"
    "\t\t1. dominate\n"
    "\t\t2. immediately dominate\n"
    "\t\t3. sister\n"
    "\t\t4. C-command\n"
    "\t\t5. head-complement\n"
    "\t\t6. government\n"
    "\t\t7. quit\n"
    "\t\tPlease make your choice (1-7):  ";

inline const std::string INSTRUCTIONS =
    "\n\tPlease answer the following question:\n"
    "\t(Enter lower case letter labels of nodes seperated \n"
    "\tby one space. If none, just press <Enter> or <Return>.)\n";

inline const std::string CLOSE = "\n\n\n";

// What an exercise of two questions writes: its definition, the tree with
// the instructions before each question (the second time after two more
// blank lines), the prompts and the feedback.
struct TwoQuestions {
  std::string definition;
  std::string tree;
  std::string first_prompt;
  std::string first_feedback;
  std::string second_prompt;
  std::string second_feedback;
};

// The whole run that chooses such an exercise at the first menu and comes
// back to the menu after it.
inline std::string two_question_transcript(const TwoQuestions& exercise) {
  return BANNER + MENU + exercise.definition + "\n" + exercise.tree + INSTRUCTIONS + exercise.first_prompt +
         exercise.first_feedback + "\n\n\n" + exercise.tree + INSTRUCTIONS + exercise.second_prompt +
         exercise.second_feedback + CLOSE + MENU;
}

}  // namespace treviko::transcripts
