/*
 * Describes drawings, questions and verdicts as JSON notes to a console that listens, beside the
 * text shown to the student. write_prompt and write_feedback each send their note first and then
 * write the text. A note is built in a fixed buffer on the stack by the put functions, and send
 * closes it and hands it over. The names in a verdict are views into the answer or into local
 * storage, so they must be used before those go away. Without a listener no note is built, and the
 * text is written all the same.
 */
#include "driver/notes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "trees/phrase_tree.h"

namespace treviko_notes {

namespace {

using treviko::label_of;

// Room for the largest note: a verdict whose yours and wrong both hold
// MAX_PICKS entries of MAX_PICK_SIZE bytes, each byte six in JSON at most.
constexpr std::size_t NOTE_CAPACITY = 8192;
// The 3 pays for an entry's two quotes and its comma; the 1024 is room for everything else, such
// as the topic, the right names and the feedback.
static_assert(2 * MAX_PICKS * (MAX_PICK_SIZE * 6 + 3) + 1024 <= NOTE_CAPACITY);

// A note being written. A text that would not fit is cut, never overrun.
struct NoteText {
  std::array<char, NOTE_CAPACITY> bytes{};
  // Never more than bytes.size(), which keeps the subtraction in put from wrapping.
  std::size_t size = 0;
};

// Appends JSON as it is.
void put(NoteText& note, std::string_view json) {
  // copy takes at most the room that is left and returns how much it took, so a full note simply
  // stops growing.
  note.size += json.copy(note.bytes.data() + note.size, note.bytes.size() - note.size);
}

// Appends bytes as a JSON string; bytes that are not UTF-8 stay as they
// are, for the host's decoder to replace.
void put_string(NoteText& note, std::string_view bytes) {
  constexpr std::string_view HEX = "0123456789abcdef";
  put(note, "\"");
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xff would be negative and pass for a control character
    // below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      const std::array<char, 2> escaped{'\\', c};
      put(note, {escaped.data(), escaped.size()});
    } else if (byte < 0x20) {
      const std::array<char, 6> escaped{'\\', 'u', '0', '0', HEX[byte >> 4U], HEX[byte & 15U]};
      put(note, {escaped.data(), escaped.size()});
    } else {
      put(note, {&c, 1});
    }
  }
  put(note, "\"");
}

// Digits are filled in from the back: 120 puts 0, 2 and 1 into the last three places, and first
// ends at 17. The loop runs at least once, so 0 is written as "0". Twenty digits hold the largest
// 64-bit number.
void put_number(NoteText& note, std::size_t number) {
  std::array<char, 20> digits{};
  std::size_t first = digits.size();
  do {
    digits[--first] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  put(note, {digits.data() + first, digits.size() - first});
}

// Appends a JSON array of strings.
void put_strings(NoteText& note, std::span<const std::string_view> texts) {
  put(note, "[");
  for (const std::string_view& text : texts) {
    // The first element is told by its address, so the loop variable has to stay a reference; a
    // copy would have an address of its own.
    if (&text != texts.data()) put(note, ",");
    put_string(note, text);
  }
  put(note, "]");
}

void send(Console& console, NoteText& note, std::string_view end) {
  put(note, end);
  // The view reaches into the caller's buffer and is good only while that lives. Callers check
  // listens first, as nothing here does.
  console.note(console, {note.bytes.data(), note.size});
}

// text without the given bytes at its start and at its end.
std::string_view trimmed(std::string_view text, std::string_view leading, std::string_view trailing) {
  while (!text.empty() && leading.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
  while (!text.empty() && trailing.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

// A node by its name in prompts and answers.
struct NodeName {
  std::array<char, 2> text;
  std::size_t size;

  [[nodiscard]] std::string_view view() const { return {text.data(), size}; }
};

// The p is stored either way; the size of 1 or 2 decides whether view shows it.
NodeName name_of(const treviko::NodeLabels& labels, NodeIndex node, bool phrase) {
  return {{label_of(labels, node), 'p'}, phrase ? 2U : 1U};
}

// Names, each once: what an answer names, the right answer's nodes.
struct Names {
  // Views only: the answer or the array of names they point into must outlive them.
  std::array<std::string_view, MAX_PICKS> names;
  std::size_t count = 0;

  [[nodiscard]] std::span<const std::string_view> listed() const { return std::span(names).first(count); }
  [[nodiscard]] bool has(std::string_view name) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (names[i].size() == name.size() && std::memcmp(names[i].data(), name.data(), name.size()) == 0) return true;
    }
    return false;
  }
  // Drops a name already present, and any name once the array is full.
  void add(std::string_view name) {
    if (count < names.size() && !has(name)) names[count++] = name;
  }
};

// Read as characters, "d e d" gives d and e, each byte but the space being a pick. Otherwise the
// picks are the words between spaces, so "kp  k" gives kp and k.
Names picks_of(std::string_view answer, AnswerReading reading) {
  Names picks;
  if (reading == AnswerReading::Characters) {
    // Bytes seen are skipped at once, so that a long line of a few letters
    // costs one look-up a byte.
    std::array<bool, 256> seen{};
    // Marking the space as seen from the start skips it without a test of its own.
    seen[static_cast<unsigned char>(' ')] = true;
    for (std::size_t at = 0; at < answer.size() && picks.count < MAX_PICKS; ++at) {
      const auto byte = static_cast<unsigned char>(answer[at]);
      if (seen[byte]) continue;
      seen[byte] = true;
      picks.add({answer.data() + at, 1});
    }
    return picks;
  }
  for (std::size_t at = answer.find_first_not_of(' '); at != std::string_view::npos && picks.count < MAX_PICKS;
       at = answer.find_first_not_of(' ', at)) {
    // The last word has no space after it; min turns npos into the end of the answer.
    const std::size_t end = std::min(answer.find(' ', at), answer.size());
    // Long words are cut before they are compared, so two that agree in their first MAX_PICK_SIZE
    // bytes count as one.
    picks.add({answer.data() + at, std::min(end - at, MAX_PICK_SIZE)});
    at = end;
  }
  return picks;
}

// Leaves the object open: the caller adds its own fields and closes it through send.
void put_about(NoteText& note, std::string_view kind, const Session& session, const Asked& asked) {
  put(note, R"({"kind":)");
  put_string(note, kind);
  put(note, R"(,"topic":)");
  put_string(note, asked.topic);
  put(note, R"(,"number":)");
  put_number(note, asked.number);
  put(note, R"(,"node":)");
  put_string(note, name_of(session.labels, asked.node, asked.phrase_tree && treviko::phrase_suffix(asked.node)).view());
}

}  // namespace

void note_text(Console& console, std::string_view json) {
  if (listens(console)) console.note(console, json);
}

void note_drawing(Console& console, std::string_view notation, std::span<const NodePlace> places,
                  const treviko::NodeLabels& labels, std::size_t drawing_size) {
  if (!listens(console)) return;
  NoteText note;
  put(note, R"({"kind":"drawing","notation":)");
  put_string(note, notation);
  put(note, R"(,"size":)");
  put_number(note, drawing_size);
  put(note, R"(,"nodes":[)");
  for (const NodePlace& place : places) {
    if (&place != places.data()) put(note, ",");
    put(note, R"({"name":)");
    // The temporary name owns the bytes and lasts until the end of this statement, long enough for
    // them to be copied.
    put_string(note, name_of(labels, place.node, place.phrase).view());
    put(note, R"(,"line":)");
    put_number(note, place.line);
    put(note, R"(,"column":)");
    put_number(note, place.column);
    put(note, "}");
  }
  send(console, note, "]}");
}

namespace {

void note_question(Session& session, const Asked& asked, std::string_view prompt) {
  if (!listens(session.console)) return;
  NoteText note;
  put_about(note, "question", session, asked);
  put(note, R"(,"prompt":)");
  // Only newlines are trimmed at the end, so a space that closes the prompt stays in the note.
  put_string(note, trimmed(prompt, "\n ", "\n"));
  send(session.console, note, "}");
}

void note_verdict(Session& session, const Asked& asked, const Verdict& verdict) {
  if (!listens(session.console)) return;
  // Holds the bytes that right only points to, so it has to live as long as right does.
  std::array<NodeName, MAX_PICKS> right_names{};
  Names right;
  for (const NodeIndex node : verdict.right.first(std::min(verdict.right.size(), right_names.size()))) {
    // The slot is right.count, not a loop index. If add refuses a repeated name, the count stays
    // and the next node reuses the slot.
    right_names[right.count] = name_of(session.labels, node, asked.phrase_tree && treviko::phrase_suffix(node));
    right.add(right_names[right.count].view());
  }
  const Names yours = picks_of(verdict.answer, verdict.reading);
  Names wrong;
  for (const std::string_view name : yours.listed()) {
    // Only names given in error are listed: with d and e right, "d z" yields z, while "d" alone
    // yields nothing although the answer is incomplete. Whether it is correct comes from the
    // verdict, not from this list.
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
  put(note, R"(,"feedback":)");
  put_string(note, trimmed(verdict.feedback, "\n\t", "\n "));
  send(session.console, note, "}");
}

}  // namespace

void write_prompt(Session& session, const Asked& asked, std::string_view prompt) {
  treviko::FilledText filled;
  treviko::fill(filled, prompt, treviko::label_text(session.labels, asked.node));
  // The note and the console get the same filled text, so the label in both agrees.
  note_question(session, asked, filled.view());
  treviko::write_text(session.console, filled.view());
}

void write_feedback(Session& session, const Asked& asked, const Verdict& verdict) {
  note_verdict(session, asked, verdict);
  // The console gets the feedback whole; only the note's copy is trimmed.
  treviko::write_text(session.console, verdict.feedback);
}

}  // namespace treviko_notes
