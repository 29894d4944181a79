#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>

#include "io/buffered_streams.h"

namespace treviko {

// Buffered output to a file descriptor; a closed descriptor or a full disk
// fails it.
class FdOutputBuffer final : public BufferedOutput {
 public:
  explicit FdOutputBuffer(int fd) : fd_(fd) {}

 protected:
  bool write_out(std::string_view bytes) override;

 private:
  int fd_;
};

// Buffered input from a file descriptor, flushing the output before each
// read that may wait.
class FdInputBuffer final : public BufferedInput {
 public:
  FdInputBuffer(int fd, std::streambuf& flush_before_waiting) : BufferedInput(flush_before_waiting), fd_(fd) {}

 protected:
  std::size_t read_in(char* into, std::size_t capacity) override;

 private:
  int fd_;
};

}  // namespace treviko
