#pragma once

// Runs whole dialogues in memory with a host that listens, and keeps each
// note it hears with how much had been written by then; and reads a string
// field out of a note, for the tests to find where in the output it belongs.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/tutor.h"
#include "exercises/dispatch_table.h"

namespace treviko::transcripts {

struct HeardNote {
  std::string json;
  std::size_t at;  // bytes written before it
};

struct NotedDialogue {
  std::string output;
  std::vector<HeardNote> notes;
};

// The hook is a plain function, so what it hears goes here.
inline std::vector<HeardNote> heard_notes;

inline void hear_note(Console& console, std::string_view note) {
  heard_notes.push_back({std::string(note), dynamic_cast<std::stringbuf&>(console.out).str().size()});
}

inline NotedDialogue run_noted_dialogue(std::string_view input, std::uint32_t seed) {
  heard_notes.clear();
  MemoryInput in(input);
  std::stringbuf out;
  run_tutor(DISPATCH_TABLE, in, out, seed, hear_note);
  return {out.str(), std::move(heard_notes)};
}

// The kind of a note.
inline std::string_view kind_of(std::string_view note) {
  constexpr std::string_view KIND = R"({"kind":")";
  if (!note.starts_with(KIND)) return {};
  note.remove_prefix(KIND.size());
  return note.substr(0, note.find('"'));
}

// The value of a note's string field, its escapes undone; empty when the
// note has no such field.
inline std::string string_field(std::string_view note, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":\"";
  const auto start = note.find(key);
  if (start == std::string_view::npos) return {};
  std::string value;
  for (std::size_t at = start + key.size(); at < note.size() && note[at] != '"'; ++at) {
    if (note[at] != '\\') {
      value += note[at];
      continue;
    }
    const char escaped = note[++at];
    if (escaped == 'n') value += '\n';
    if (escaped == '"' || escaped == '\\') value += escaped;
    if (escaped == 'u') {
      value += static_cast<char>(std::stoi(std::string(note.substr(at + 1, 4)), nullptr, 16));
      at += 4;
    }
  }
  return value;
}

}  // namespace treviko::transcripts
