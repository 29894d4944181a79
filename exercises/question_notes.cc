#include "exercises/question_notes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "exercises/walk.h"
#include "trees/phrase_tree.h"
#include "trees/tree_notes.h"

namespace treviko_notes {

namespace {

// Every node of a tree named: a letter and its "p", quoted, and a comma.
constexpr std::size_t MOST_NAMES_JSON = treviko::BINARY_NODE_COUNT * 5;
// Room for the largest note: a verdict whose yours and wrong both hold
// MAX_PICKS entries of MAX_PICK_SIZE bytes, and whose answer holds
// MAX_ANSWER_SIZE bytes, each byte six in JSON at most;
// a walk of its most steps, each about two lists of a whole tree's names,
// a reason for each node, and MAX_PICKS names repeated.
static_assert(2 * MAX_PICKS * (MAX_PICK_SIZE * 6 + 3) + MAX_ANSWER_SIZE * 6 + 1024 <= NOTE_CAPACITY);
static_assert(treviko_walk::MAX_STEPS * (2 * MOST_NAMES_JSON + 128) + treviko::BINARY_NODE_COUNT * 96 +
                  MAX_PICKS * (MAX_PICK_SIZE * 6 + 3) + 256 <=
              NOTE_CAPACITY);

// text without the given bytes at its start and at its end.
std::string_view trimmed(std::string_view text, std::string_view leading, std::string_view trailing) {
  while (!text.empty() && leading.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
  while (!text.empty() && trailing.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

// A node of the tree a question is asked on, by its name in the question.
NodeName name_in(const Session& session, const Question& asked, NodeIndex node) {
  return name_of(session.labels, node, treviko_walk::on_phrase_tree(asked.topic) && treviko::phrase_suffix(node));
}

// Names, each once: what an answer names, the right answer's nodes.
struct Names {
  std::array<std::string_view, MAX_PICKS> names;
  std::size_t count = 0;

  [[nodiscard]] std::span<const std::string_view> listed() const { return std::span(names).first(count); }
  [[nodiscard]] bool has(std::string_view name) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (names[i].size() == name.size() && std::memcmp(names[i].data(), name.data(), name.size()) == 0) return true;
    }
    return false;
  }
  void add(std::string_view name) {
    if (count < names.size() && !has(name)) names[count++] = name;
  }
};

// What an answer names, each once, and which of those it names more than
// once, as far as it is read for the first.
struct Picks {
  Names named;
  Names repeated;
};

Picks picks_of(std::string_view answer, AnswerReading reading) {
  Picks picks;
  Names& named = picks.named;
  if (reading == AnswerReading::Characters) {
    // Bytes seen are skipped at once, so that a long line of a few letters
    // costs one look-up a byte.
    std::array<bool, 256> seen{};
    std::array<bool, 256> repeated{};
    seen[static_cast<unsigned char>(' ')] = true;
    repeated[static_cast<unsigned char>(' ')] = true;
    for (std::size_t at = 0; at < answer.size() && named.count < MAX_PICKS; ++at) {
      const auto byte = static_cast<unsigned char>(answer[at]);
      if (seen[byte]) {
        if (!repeated[byte]) picks.repeated.add({answer.data() + at, 1});
        repeated[byte] = true;
        continue;
      }
      seen[byte] = true;
      named.add({answer.data() + at, 1});
    }
    return picks;
  }
  for (std::size_t at = answer.find_first_not_of(' '); at != std::string_view::npos && named.count < MAX_PICKS;
       at = answer.find_first_not_of(' ', at)) {
    const std::size_t end = std::min(answer.find(' ', at), answer.size());
    const std::string_view name{answer.data() + at, std::min(end - at, MAX_PICK_SIZE)};
    if (named.has(name)) {
      picks.repeated.add(name);
    } else {
      named.add(name);
    }
    at = end;
  }
  return picks;
}

void put_about(NoteText& note, std::string_view kind, const Session& session, const Question& asked) {
  put(note, R"({"kind":)");
  put_string(note, kind);
  put(note, R"(,"topic":)");
  put_string(note, treviko_walk::topic_name(asked.topic));
  put(note, R"(,"number":)");
  put_number(note, asked.number);
  put(note, R"(,"node":)");
  put_string(note, name_in(session, asked, asked.node).view());
}

void note_question(Session& session, const Question& asked, std::string_view prompt) {
  if (!listens(session.console)) return;
  NoteText note;
  put_about(note, "question", session, asked);
  put(note, R"(,"prompt":)");
  put_string(note, trimmed(prompt, "\n ", "\n"));
  send(session.console, note, "}");
}

void note_verdict(Session& session, const Question& asked, const Verdict& verdict, const Names& yours) {
  std::array<NodeName, MAX_PICKS> right_names{};
  Names right;
  for (const NodeIndex node : verdict.right.first(std::min(verdict.right.size(), right_names.size()))) {
    right_names[right.count] = name_in(session, asked, node);
    right.add(right_names[right.count].view());
  }
  Names wrong;
  for (const std::string_view name : yours.listed()) {
    if (!right.has(name)) wrong.add(name);
  }

  NoteText note;
  put_about(note, "verdict", session, asked);
  put(note, verdict.correct ? R"(,"correct":true,"right":)" : R"(,"correct":false,"right":)");
  put_strings(note, right.listed());
  put(note, R"(,"yours":)");
  put_strings(note, yours.listed());
  put(note, R"(,"wrong":)");
  put_strings(note, wrong.listed());
  put(note, R"(,"answer":)");
  put_string(note, verdict.answer.substr(0, MAX_ANSWER_SIZE));
  put(note, R"(,"feedback":)");
  put_string(note, trimmed(verdict.feedback, "\n\t", "\n "));
  send(session.console, note, "}");
}

// A node's name as a JSON string, or "" for no node.
void put_node(NoteText& note, const Session& session, const Question& asked, NodeIndex node) {
  put_string(note, node == treviko::NO_NODE ? std::string_view() : name_in(session, asked, node).view());
}

// Nodes in the order given, as a JSON array of their names.
void put_nodes(NoteText& note, const Session& session, const Question& asked, std::span<const NodeIndex> order,
               treviko_walk::Nodes nodes) {
  put(note, "[");
  bool first = true;
  for (const NodeIndex node : order) {
    if (!nodes.has(node)) continue;
    if (!first) put(note, ",");
    first = false;
    put_node(note, session, asked, node);
  }
  put(note, "]");
}

// The question's definition walked on its tree, why each node of the tree
// is right or not, and what the answer names more than once where that
// alone makes it wrong.
void note_walk(Session& session, const Question& asked, const Names& repeated) {
  NoteText note;
  put_about(note, "walk", session, asked);
  put(note, R"(,"steps":[)");
  const treviko_walk::Walk walk = treviko_walk::walk_of(asked);
  const std::span<const NodeIndex> order = treviko_walk::level_order(asked.topic);
  for (const treviko_walk::Step& step : walk.listed()) {
    if (&step != walk.steps.data()) put(note, ",");
    put(note, R"({"step":)");
    put_string(note, treviko_walk::step_name(step.kind));
    put(note, step.asks ? R"(,"asks":true,"of":)" : R"(,"asks":false,"of":)");
    put_nodes(note, session, asked, order, step.of);
    put(note, R"(,"by":)");
    put_node(note, session, asked, step.by);
    put(note, R"(,"clause":)");
    put_string(note, treviko_walk::clause_name(step.clause));
    put(note, R"(,"right":)");
    put_nodes(note, session, asked, order, step.right);
    put(note, "}");
  }
  put(note, R"(],"reasons":[)");
  for (std::size_t node = 0; node < treviko_walk::node_count(asked.topic); ++node) {
    const treviko_walk::Reason reason = treviko_walk::reason_of(asked, static_cast<NodeIndex>(node));
    if (node != 0) put(note, ",");
    put(note, R"({"name":)");
    put_node(note, session, asked, static_cast<NodeIndex>(node));
    put(note, reason.right ? R"(,"right":true,"why":)" : R"(,"right":false,"why":)");
    put_string(note, treviko_walk::why_name(reason.why));
    put(note, R"(,"by":)");
    put_node(note, session, asked, reason.by);
    put(note, R"(,"clause":)");
    put_string(note, treviko_walk::clause_name(reason.clause));
    put(note, R"(,"step":)");
    put_number(note, reason.step + 1);
    put(note, "}");
  }
  put(note, R"(],"repeated":)");
  put_strings(note,
              treviko_walk::repeats_matter(asked.topic) ? repeated.listed() : std::span<const std::string_view>());
  send(session.console, note, "}");
}

}  // namespace

void write_prompt(Session& session, const Question& asked, std::string_view prompt) {
  treviko::FilledText filled;
  treviko::fill(filled, prompt, treviko::label_text(session.labels, asked.node));
  note_question(session, asked, filled.view());
  treviko::write_text(session.console, filled.view());
}

void write_feedback(Session& session, const Question& asked, const Verdict& verdict) {
  if (listens(session.console)) {
    const Picks picks = picks_of(verdict.answer, verdict.reading);
    note_verdict(session, asked, verdict, picks.named);
    // The host may have found the output dead on hearing the verdict.
    if (listens(session.console)) note_walk(session, asked, picks.repeated);
  }
  treviko::write_text(session.console, verdict.feedback);
}

}  // namespace treviko_notes
