// The tutor inside a JavaScript host: a web page's terminal, or Node.js at a
// console. The host hands input and takes output through the two functions
// below, which web/module_io.js implements; reading waits for the
// host's promise without a change to the tutor, because Asyncify unwinds the
// stack while the promise is pending and rewinds it once the bytes are in.

#include <emscripten.h>

#include <clocale>
#include <ctime>
#include <string_view>

#include "driver/tutor.h"
#include "exercises/dispatch_table.h"
#include "io/buffered_streams.h"

// The bodies of these two are JavaScript, laid out as JavaScript.
// clang-format off

// Copies the next input bytes, at most capacity of them, to into, waiting
// for the host when it has none; 0 is the end of input.
EM_ASYNC_JS(int, treviko_read_input, (char* into, int capacity), {
  return await Module.trevikoReadInput(into, capacity);
});

// Hands size bytes to the host; false when they could not be written.
EM_JS(bool, treviko_write_output, (const char* bytes, int size), {
  return Module.trevikoWriteOutput(bytes, size);
});

// Hands the host a note, size bytes of JSON text.
EM_JS(void, treviko_note, (const char* note, int size), {
  Module.trevikoNote(note, size);
});

// clang-format on

namespace treviko {
namespace {

// Output handed to the host in large pieces.
class HostOutputBuffer final : public BufferedOutput {
 protected:
  bool write_out(std::string_view bytes) override {
    return treviko_write_output(bytes.data(), static_cast<int>(bytes.size()));
  }
};

// Input from the host, which is asked only once all the output so far has
// been passed on, so it has shown every prompt before it must answer.
class HostInputBuffer final : public BufferedInput {
 public:
  using BufferedInput::BufferedInput;

 protected:
  std::size_t read_in(char* into, std::size_t capacity) override {
    const int got = treviko_read_input(into, static_cast<int>(capacity));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
};

}  // namespace
}  // namespace treviko

// The bytes before a note are handed over first, so that the host knows
// where in the output it stands. Outside treviko, like the notes, so that
// Asyncify leaves it alone: it never waits.
static void pass_note(treviko::Console& console, std::string_view note) {
  if (console.out.pubsync() != 0) {
    console.output_failed = true;
    return;
  }
  treviko_note(note.data(), static_cast<int>(note.size()));
}

// libc++'s locale carries a date formatter that the tutor never calls, and
// emscripten's own would add 7 KB of JavaScript to every page load; this one
// formats nothing.
extern "C" std::size_t strftime_l(char* /*into*/, std::size_t /*capacity*/, const char* /*format*/,
                                  const std::tm* /*time*/, locale_t /*locale*/) {
  return 0;
}

// One whole run; the glue makes a fresh module instance for each, so the
// buffers start empty every time. A host that listens hears the notes; for
// the others the output is flushed no more often than the console
// program's. Returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int treviko_run(int listens) {
  static treviko::HostOutputBuffer out;
  static treviko::HostInputBuffer in(out);
  return treviko::run_tutor(treviko::DISPATCH_TABLE, in, out, treviko::clock_seed(),
                            listens != 0 ? pass_note : nullptr);
}
