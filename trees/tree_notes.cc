/*
 * Writes a drawing's note as one JSON object, piece by piece, and sends it to a listening console.
 */
#include "trees/tree_notes.h"

namespace treviko_notes {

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
    // Comparing addresses finds the first place, which takes no comma before it.
    if (&place != places.data()) put(note, ",");
    put(note, R"({"name":)");
    // The view points into the temporary NodeName, which lives until this call returns.
    put_string(note, name_of(labels, place.node, place.phrase).view());
    put(note, R"(,"line":)");
    put_number(note, place.line);
    put(note, R"(,"column":)");
    put_number(note, place.column);
    put(note, "}");
  }
  send(console, note, "]}");
}

}  // namespace treviko_notes
