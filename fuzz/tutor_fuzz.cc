// libFuzzer target: a whole run of the tutor on arbitrary bytes, with a
// fixed seed, checking what must hold whatever the student types; and the
// same run heard by a host that listens, whose notes stay bounded and whose
// bytes stay the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/tutor.h"
#include "exercises/dispatch_table.h"
#include "io/input_buffer.h"

namespace {

constexpr std::string_view BANNER = "\tTreviko for basic Linguistics concepts\n";
constexpr std::string_view MENU_PROMPT = "\t\tPlease make your choice (1-7):  ";

void require(bool holds) {
  if (!holds) std::abort();
}

// Every note is one JSON object of a known kind, and small.
void check_note(treviko::Console& /*console*/, std::string_view note) {
  require(note.size() < 8192);
  require(note.starts_with(R"({"kind":")") && note.ends_with("}"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  treviko::MemoryInput in(input);
  std::stringbuf out;
  const int status = treviko::run_tutor(treviko::DISPATCH_TABLE, in, out, static_cast<std::uint32_t>(size));
  const std::string output = out.str();

  require(status == 0);
  require(output.starts_with(BANNER));
  // Either 7 was read at the menu, which then writes nothing more, or every
  // byte was read and the run ended the last line.
  const bool quit = output.ends_with(MENU_PROMPT);
  const bool input_ended = in.ahead().empty() && output.ends_with("\n");
  require(quit || input_ended);

  treviko::MemoryInput heard_in(input);
  std::stringbuf heard_out;
  require(treviko::run_tutor(treviko::DISPATCH_TABLE, heard_in, heard_out, static_cast<std::uint32_t>(size),
                             check_note) == status);
  require(heard_out.str() == output);
  return 0;
}
