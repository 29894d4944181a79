#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <streambuf>
#include <string_view>

#include "io/input_buffer.h"

namespace treviko {

// Holds an answer line that did not fit in the input buffer. Grown with
// realloc, which moves the pages of a long line instead of copying them.
struct LineBuffer {
  struct Free {
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the buffer is grown with realloc.
    void operator()(char* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<char, Free> data;
  std::size_t size = 0;
  std::size_t capacity = 0;
};

struct Console;

// Told, at points in the output, of what a host that shows the dialogue
// needs beyond its bytes: one JSON text a note (io/note_writer.h). The
// console program has none, and nothing is noted for it.
using NoteHook = void (*)(Console& console, std::string_view note);

// The student's console: where answers come from and where the dialogue
// goes. Tests put memory here; the program puts stdin and stdout.
struct Console {
  InputBuffer& in;
  std::streambuf& out;
  LineBuffer line{};
  // Set once a write did not go through. From then on nothing more is
  // written and every read reports the end of input, so the run stops at
  // the next read instead of talking to a dead output.
  bool output_failed = false;
  NoteHook note = nullptr;
};

void write_text(Console& console, std::string_view text);

// A short text with its %c marks filled (a prompt, a feedback): gathered
// whole, so that it is written at once, and a note can tell of it as it is
// written. Its bytes are left unset: every byte is filled before it is
// read, and zeroing them for each text would cost a scripted run some 8%
// more instructions.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): see above.
struct FilledText {
  std::array<char, 256> bytes;
  std::size_t size = 0;

  [[nodiscard]] std::string_view view() const { return {bytes.data(), size}; }
};

// Appends text with each "%c" replaced by the next character of labels; a
// mark left without a character adds nothing. What would not fit is cut.
void fill(FilledText& filled, std::string_view text, std::string_view labels);

}  // namespace treviko
