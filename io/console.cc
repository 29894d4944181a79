/*
 * Writes dialogue text until a short write sets output_failed, and fills %c marks within a fixed
 * buffer.
 */
#include "io/console.h"

namespace treviko {

void write_text(Console& console, std::string_view text) {
  if (console.output_failed) return;
  const auto size = static_cast<std::streamsize>(text.size());
  if (console.out.sputn(text.data(), size) != size) console.output_failed = true;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a text and what fills it, in the order printf has.
void fill(FilledText& filled, std::string_view text, std::string_view labels) {
  for (std::size_t at = 0; at < text.size() && filled.size < filled.bytes.size(); ++at) {
    // A '%' at the end or before another character is plain text.
    if (text[at] != '%' || at + 1 == text.size() || text[at + 1] != 'c') {
      filled.bytes[filled.size++] = text[at];
      continue;
    }
    ++at;
    // at is already on the 'c', so an unfilled mark vanishes whole.
    if (labels.empty()) continue;
    filled.bytes[filled.size++] = labels.front();
    labels.remove_prefix(1);
  }
}

}  // namespace treviko
