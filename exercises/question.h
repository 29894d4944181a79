#pragma once

#include <string_view>

#include "driver/console_reads.h"
#include "driver/menu.h"
#include "driver/session.h"
#include "exercises/question_notes.h"
#include "io/console.h"
#include "trees/labels.h"
#include "trees/relation_tables.h"

namespace treviko {

// One question about a node, with the texts its feedback is made of.
struct QuestionTexts {
  treviko_walk::Question asked;     // which question, about which node
  std::string_view prompt;          // its %c the node's label
  NodeList right;                   // the right answer, in the order the feedback lists it
  AnswerReading reading;            // how the judge reads what an answer names
  std::string_view congratulation;  // the feedback to a right answer
  std::string_view reminder;        // the definition, after a wrong answer's feedback
};

// The exercise's judge of an answer line: true when it is right; false,
// with the feedback that gives the right answer filled into sorry, when
// it is not.
//
// Writes the question's prompt, reads the answer, has judge judge it and
// writes the feedback: the congratulation, or the judge's feedback and the
// reminder.
template <typename Judge>
ExerciseEnd ask_question(Session& session, const QuestionTexts& question, const Judge& judge) {
  write_prompt(session, question.asked, question.prompt);
  const auto line = read_answer_line(session.console);
  if (!line) return ExerciseEnd::InputEnded;

  // Filled before it is written, so that the note of the verdict has it.
  FilledText sorry;
  const bool correct = judge(*line, sorry);
  write_feedback(session, question.asked,
                 {correct, question.right, *line, question.reading, correct ? question.congratulation : sorry.view()});
  if (!correct) write_text(session.console, question.reminder);
  return ExerciseEnd::Finished;
}

// The feedback most judges give a wrong answer: heading, its %c the node's
// label, then each right node's name after two spaces.
void fill_sorry(FilledText& sorry, std::string_view heading, const QuestionTexts& question, const NodeLabels& labels);

}  // namespace treviko
