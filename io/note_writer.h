#pragma once

// How a note is written: each note a JSON text handed to the console's note
// hook at its place in the output, telling a host what it needs to show
// beyond the bytes. Nothing here writes to the output, and nothing is built
// for a console without a hook.
//
// The notes have a namespace of their own, outside treviko: the web build
// lets every function of treviko wait for input (Asyncify), which doubles
// its code, and no note ever waits.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "io/console.h"

namespace treviko_notes {

using treviko::Console;

// Whether a note would be heard: a hook is set and the output still lives.
inline bool listens(const Console& console) { return console.note != nullptr && !console.output_failed; }

// Hands a listening host a note whose text is known before the run.
void note_text(Console& console, std::string_view json);

// Room for the largest note; every note is bounded, whatever the input.
inline constexpr std::size_t NOTE_CAPACITY = 10240;

// A note being written. A text that would not fit is cut, never overrun.
struct NoteText {
  std::array<char, NOTE_CAPACITY> bytes{};
  std::size_t size = 0;
};

// Appends JSON as it is.
void put(NoteText& note, std::string_view json);

// Appends bytes as a JSON string; bytes that are not UTF-8 stay as they
// are, for the host's decoder to replace.
void put_string(NoteText& note, std::string_view bytes);

void put_number(NoteText& note, std::size_t number);

// Appends a JSON array of strings.
void put_strings(NoteText& note, std::span<const std::string_view> texts);

// Ends the note with end and hands it to the host.
void send(Console& console, NoteText& note, std::string_view end);

}  // namespace treviko_notes
