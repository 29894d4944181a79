#include "exercises/list_question.h"

#include <array>
#include <cstdint>
#include <limits>

#include "exercises/question.h"

namespace treviko {

namespace {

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
  const QuestionTexts asked{{question.topic, question.number, node},
                            question.prompt,
                            question.table(node),
                            AnswerReading::Characters,
                            question.congratulation,
                            question.reminder};
  return ask_question(session, asked, [&](std::string_view line, FilledText& sorry) {
    const ListVerdict verdict = judge_list_answer(line, asked.right, session.labels);
    if (verdict == ListVerdict::Correct) return true;
    fill_sorry(sorry, verdict == ListVerdict::StrayLabel ? question.stray_heading : question.missing_heading, asked,
               session.labels);
    return false;
  });
}

}  // namespace treviko
