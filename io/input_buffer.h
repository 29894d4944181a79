#pragma once

#include <climits>
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace treviko {

// An input stream buffer whose bytes read ahead can be looked at in place,
// so that a line is found with one memchr and taken in large pieces rather
// than a byte at a time.
class InputBuffer : public std::streambuf {
 public:
  // The bytes already read ahead and not yet taken; empty when the next
  // byte must come from a refill (sgetc() does one).
  [[nodiscard]] std::string_view ahead() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }

  // Takes count bytes of ahead().
  void take(std::size_t count) {
    for (; count > INT_MAX; count -= INT_MAX) gbump(INT_MAX);
    gbump(static_cast<int>(count));
  }
};

// Input held in memory, for tests, benchmarks and the fuzz target.
class MemoryInput final : public InputBuffer {
 public:
  explicit MemoryInput(std::string_view text) : text_(text) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }
  MemoryInput(const MemoryInput&) = delete;
  MemoryInput& operator=(const MemoryInput&) = delete;
  ~MemoryInput() override = default;

 private:
  std::string text_;
};

}  // namespace treviko
