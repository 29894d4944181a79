/*
 * Builds a note piece by piece in a fixed buffer and hands it to the console's hook. Each helper
 * appends through put, which alone guards the capacity.
 */
#include "io/note_writer.h"

namespace treviko_notes {

void note_text(Console& console, std::string_view json) {
  if (listens(console)) console.note(console, json);
}

void put(NoteText& note, std::string_view json) {
  // copy takes at most the room left and returns what it took, so size never passes the capacity.
  note.size += json.copy(note.bytes.data() + note.size, note.bytes.size() - note.size);
}

void put_string(NoteText& note, std::string_view bytes) {
  constexpr std::string_view HEX = "0123456789abcdef";
  put(note, "\"");
  for (const char c : bytes) {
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

void put_number(NoteText& note, std::size_t number) {
  // Twenty digits hold the largest 64-bit number; filled from the end, and 0 still gives one
  // digit.
  std::array<char, 20> digits{};
  std::size_t first = digits.size();
  do {
    digits[--first] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  put(note, {digits.data() + first, digits.size() - first});
}

void put_strings(NoteText& note, std::span<const std::string_view> texts) {
  put(note, "[");
  for (const std::string_view& text : texts) {
    if (&text != texts.data()) put(note, ",");
    put_string(note, text);
  }
  put(note, "]");
}

// The hook is called unchecked, so listens(console) must hold beforehand.
void send(Console& console, NoteText& note, std::string_view end) {
  put(note, end);
  console.note(console, {note.bytes.data(), note.size});
}

}  // namespace treviko_notes
