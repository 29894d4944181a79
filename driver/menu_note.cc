/*
 * Describes the waiting menu to a listening host as one JSON object: the prompt, then each entry
 * with what choosing it does, as decided by the dispatch rows.
 */
#include "driver/menu_note.h"

#include <cstddef>
#include <string_view>

#include "io/note_writer.h"

namespace treviko_notes {

namespace {

// Quit is tested first because the menu loop handles it without looking for a row.
std::string_view what_runs(std::span<const treviko::MenuRow> rows, std::int32_t number) {
  if (number == treviko::QUIT) return "quit";
  return treviko::find_menu_row(rows, number) != nullptr ? "exercise" : "nothing";
}

}  // namespace

void note_menu(treviko::Console& console, std::span<const treviko::MenuRow> rows) {
  if (!listens(console)) return;
  NoteText note;
  put(note, R"({"kind":"menu","prompt":)");
  put_string(note, treviko::MENU_PROMPT);
  put(note, R"(,"entries":[)");
  for (const treviko::MenuEntry& entry : treviko::MENU_ENTRIES) {
    // Each entry but the first brings its own comma, so none trails.
    put(note, entry.number == treviko::MENU_ENTRIES.front().number ? R"({"number":)" : R"(,{"number":)");
    put_number(note, static_cast<std::size_t>(entry.number));
    put(note, R"(,"name":)");
    put_string(note, entry.name);
    put(note, R"(,"runs":)");
    put_string(note, what_runs(rows, entry.number));
    put(note, "}");
  }
  send(console, note, "]}");
}

}  // namespace treviko_notes
