#include "exercises/list_question.h"

#include <array>
#include <cstdint>
#include <limits>

#include "driver/console_reads.h"
#include "trees/binary_tree.h"

namespace treviko {

namespace {

// "  %c" for each node of the longest row; a row's listing is its first
// four characters per node.
constexpr std::string_view LISTING = "  %c  %c  %c  %c  %c  %c  %c  %c  %c  %c  %c  %c  %c  %c";
static_assert(LISTING.size() == 4 * DOMINATES[0].size());

// A judged line is read in blocks: within a block every byte costs one table
// look-up and one OR, and a stray byte still ends the sweep soon after.
constexpr std::size_t BLOCK = 4096;

unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }

}  // namespace

ListVerdict judge_list_answer(std::string_view line, NodeList row, const NodeLabels& labels) {
  // Each byte stands for a set of bits: the label of the row's node i for
  // bit i, the space for none, and every other byte for the stray bit. ORed
  // over the line they tell both passes' findings at once: a stray byte
  // settles the verdict before anything missing is looked at, exactly as
  // if the line were read twice.
  using Bits = std::uint16_t;
  static constexpr Bits STRAY = 1U << 15;
  static_assert(DOMINATES[0].size() < 15, "a row's bits must stay clear of the stray bit");
  // Starts as a copy of an all-stray table: cheaper than a fill, and never
  // left unset.
  static constexpr auto ALL_STRAY = [] {
    std::array<Bits, std::numeric_limits<unsigned char>::max() + 1> bits{};
    bits.fill(STRAY);
    return bits;
  }();
  auto bits_of = ALL_STRAY;
  bits_of[byte_of(' ')] = 0;
  Bits all = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    Bits& bits = bits_of[byte_of(label_of(labels, row[i]))];
    bits = static_cast<Bits>((bits & ~STRAY) | (1U << i));
    all = static_cast<Bits>(all | (1U << i));
  }

  Bits seen = 0;
  for (std::size_t start = 0; start < line.size(); start += BLOCK) {
    for (const char c : line.substr(start, BLOCK)) seen = static_cast<Bits>(seen | bits_of[byte_of(c)]);
    if ((seen & STRAY) != 0) return ListVerdict::StrayLabel;
  }
  return (seen & all) == all ? ListVerdict::Correct : ListVerdict::MissingLabel;
}

ExerciseEnd ask_list_question(Session& session, const ListQuestion& question, NodeIndex node) {
  Console& console = session.console;
  const Asked asked{question.topic, question.number, node, false};
  write_prompt(session, asked, question.prompt);

  const auto line = read_answer_line(console);
  if (!line) return ExerciseEnd::InputEnded;

  const NodeList row = question.table(node);
  const ListVerdict verdict = judge_list_answer(*line, row, session.labels);
  const bool correct = verdict == ListVerdict::Correct;
  // Filled before it is written, so that the note of the verdict has it.
  FilledText sorry;
  if (!correct) {
    fill(sorry, verdict == ListVerdict::StrayLabel ? question.stray_heading : question.missing_heading,
         label_text(session.labels, node));
    std::array<char, DOMINATES[0].size()> listed{};
    for (std::size_t i = 0; i < row.size(); ++i) listed[i] = label_of(session.labels, row[i]);
    fill(sorry, LISTING.substr(0, 4 * row.size()), {listed.data(), row.size()});
  }
  write_feedback(session, asked,
                 {correct, row, *line, AnswerReading::Characters, correct ? question.congratulation : sorry.view()});
  if (!correct) write_text(console, question.reminder);
  return ExerciseEnd::Finished;
}

ExerciseEnd run_list_exercise(Session& session, std::string_view definition, const ListQuestion& first,
                              const ListQuestion& second) {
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
