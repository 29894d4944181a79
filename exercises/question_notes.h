#pragma once

// The notes of the questions: each question as it is asked, and each
// answer's verdict, just before its feedback.

#include <cstddef>
#include <string_view>

#include "driver/session.h"
#include "exercises/vocabulary.h"
#include "io/note_writer.h"
#include "trees/relation_tables.h"

namespace treviko_notes {

using treviko::NodeIndex;
using treviko::Session;
using treviko_walk::Question;

// Every note is bounded, whatever the input: an answer is noted by at most
// MAX_PICKS of what it names, in the order typed, each once and cut to
// MAX_PICK_SIZE bytes.
inline constexpr std::size_t MAX_PICKS = 32;
inline constexpr std::size_t MAX_PICK_SIZE = 16;
// The answer line itself is told by its first MAX_ANSWER_SIZE bytes, as
// many as a course platform keeps of a response.
inline constexpr std::size_t MAX_ANSWER_SIZE = 255;

// How the judge reads what an answer names: each byte but the space, or
// each run of bytes between spaces.
enum class AnswerReading { Characters, Tokens };

struct Verdict {
  bool correct;
  treviko::NodeList right;  // in the order the feedback lists them
  std::string_view answer;
  AnswerReading reading;
  std::string_view feedback;  // as written, up to the definition after it
};

// Writes a question's prompt, its marks filled with the asked node's label,
// once a listening host has been told of the question.
void write_prompt(Session& session, const Question& asked, std::string_view prompt);

// Writes an answer's feedback once a listening host has been told of the
// verdict.
void write_feedback(Session& session, const Question& asked, const Verdict& verdict);

}  // namespace treviko_notes

namespace treviko {
using treviko_notes::AnswerReading;
using treviko_notes::Verdict;
using treviko_notes::write_feedback;
using treviko_notes::write_prompt;
}  // namespace treviko
