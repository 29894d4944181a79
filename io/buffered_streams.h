#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string_view>

#include "io/input_buffer.h"

namespace treviko {

inline constexpr std::size_t STREAM_BUFFER_SIZE = std::size_t{1} << 16;

// Output gathered in a buffer and handed on in large pieces to where it
// goes: a file descriptor for the console program, the page or Node.js for
// the web build. Once a piece could not be written the buffer has failed
// for good; every later write and flush reports failure.
class BufferedOutput : public std::streambuf {
 public:
  BufferedOutput();

 protected:
  // Writes all of bytes; false when they could not all be written.
  virtual bool write_out(std::string_view bytes) = 0;

  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  bool failed_ = false;
  std::array<char, STREAM_BUFFER_SIZE> buffer_{};
};

// Input taken in large pieces from where it comes, whose refill first
// flushes the output: whatever was written becomes visible exactly when the
// next read would have to wait, and a scripted session that pipes its
// answers in costs a few large writes rather than one per prompt. The end
// of input is remembered, so one Ctrl-D at a terminal is enough.
class BufferedInput : public InputBuffer {
 public:
  explicit BufferedInput(std::streambuf& flush_before_waiting);

 protected:
  // Reads at most capacity bytes into into, waiting for them if need be;
  // 0 at the end of input.
  virtual std::size_t read_in(char* into, std::size_t capacity) = 0;

  int_type underflow() override;

 private:
  std::streambuf& flush_before_waiting_;
  bool ended_ = false;
  std::array<char, STREAM_BUFFER_SIZE> buffer_{};
};

}  // namespace treviko
