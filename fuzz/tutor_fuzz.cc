// libFuzzer target: a whole run of the tutor on arbitrary bytes, with a
// fixed seed, checking what must hold whatever the student types.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/input_buffer.h"
#include "driver/tutor.h"

namespace {

constexpr std::string_view BANNER = "\tTreviko for basic Linguistics concepts\n";
constexpr std::string_view MENU_PROMPT = "\t\tPlease make your choice (1-7):  ";

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  treviko::MemoryInput in(input);
  std::stringbuf out;
  const int status = treviko::run_tutor(in, out, static_cast<std::uint32_t>(size));
  const std::string output = out.str();

  require(status == 0);
  require(output.starts_with(BANNER));
  // Either 7 was read at the menu, which then writes nothing more, or every
  // byte was read and the run ended the last line.
  const bool quit = output.ends_with(MENU_PROMPT);
  const bool input_ended = in.ahead().empty() && output.ends_with("\n");
  require(quit || input_ended);
  return 0;
}
