/*
 * Moves whole buffers through POSIX read and write, retrying after signals and polling when a
 * descriptor would block. Other errors end the loop: as false for output, as 0 bytes for input.
 */
#include "io/fd_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace treviko {

namespace {

// A descriptor left non-blocking by whoever started us is waited on rather
// than taken as failed.
void wait_for(int fd, short events) {
  // The timeout of -1 waits without limit; a signal restarts the wait.
  pollfd watched{fd, events, 0};
  while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
  }
}

bool must_wait() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

bool FdOutputBuffer::write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      // A write may take only part of the bytes; the rest goes round again.
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && must_wait()) {
      wait_for(fd_, POLLOUT);
      continue;
    }
    return false;
  }
  return true;
}

std::size_t FdInputBuffer::read_in(char* into, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, into, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (must_wait()) {
      wait_for(fd_, POLLIN);
      continue;
    }
    // A read error looks like the end of input to the caller.
    return 0;
  }
}

}  // namespace treviko
