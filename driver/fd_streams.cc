#include "driver/fd_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace treviko {

namespace {

// A descriptor left non-blocking by whoever started us is waited on rather
// than taken as failed.
void wait_for(int fd, short events) {
  pollfd watched{fd, events, 0};
  while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
  }
}

bool must_wait() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

std::streamsize FdOutputBuffer::xsputn(const char* text, std::streamsize size) {
  // Every text of the dialogue goes through here; the common case is a copy.
  if (size <= epptr() - pptr()) {
    std::memcpy(pptr(), text, static_cast<std::size_t>(size));
    pbump(static_cast<int>(size));
    return size;
  }
  return std::streambuf::xsputn(text, size);
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int FdOutputBuffer::sync() { return drain() ? 0 : -1; }

bool FdOutputBuffer::drain() {
  const char* next = pbase();
  while (!failed_ && next < pptr()) {
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
    if (written > 0) {
      next += written;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && must_wait()) {
      wait_for(fd_, POLLOUT);
      continue;
    }
    failed_ = true;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return !failed_;
}

FdInputBuffer::FdInputBuffer(int fd, std::streambuf& flush_before_waiting)
    : fd_(fd), flush_before_waiting_(flush_before_waiting) {
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

FdInputBuffer::int_type FdInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Output that cannot be shown ends the dialogue as surely as input that
  // has run out.
  if (ended_ || flush_before_waiting_.pubsync() != 0) {
    ended_ = true;
    return traits_type::eof();
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
      return traits_type::to_int_type(*gptr());
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && must_wait()) {
      wait_for(fd_, POLLIN);
      continue;
    }
    ended_ = true;
    return traits_type::eof();
  }
}

}  // namespace treviko
