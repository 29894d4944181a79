#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

#include "driver/input_buffer.h"

namespace treviko {

inline constexpr std::size_t FD_BUFFER_SIZE = std::size_t{1} << 16;

// Buffered output to a file descriptor. A write that fails (a closed
// descriptor, a full disk) marks the buffer failed for good; every later
// write and flush reports failure.
class FdOutputBuffer final : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd);

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  bool failed_ = false;
  std::array<char, FD_BUFFER_SIZE> buffer_{};
};

// Buffered input from a file descriptor whose refill first flushes the
// output: whatever was written becomes visible exactly when the next read
// would have to wait, and a scripted session that pipes its answers in
// costs a few large writes rather than one per prompt. The end of input is
// remembered, so one Ctrl-D at a terminal is enough.
class FdInputBuffer final : public InputBuffer {
 public:
  FdInputBuffer(int fd, std::streambuf& flush_before_waiting);

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::streambuf& flush_before_waiting_;
  bool ended_ = false;
  std::array<char, FD_BUFFER_SIZE> buffer_{};
};

}  // namespace treviko
