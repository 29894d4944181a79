/*
 * Moves bytes between the stream buffer interface and the write_out and read_in of derived
 * classes, one buffer at a time. Output leaves through drain, on overflow or sync; a refill of
 * input syncs the output first.
 */
#include "io/buffered_streams.h"

#include <cstring>

namespace treviko {

BufferedOutput::BufferedOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

std::streamsize BufferedOutput::xsputn(const char* text, std::streamsize size) {
  // Every text of the dialogue goes through here; the common case is a copy.
  if (size <= epptr() - pptr()) {
    std::memcpy(pptr(), text, static_cast<std::size_t>(size));
    pbump(static_cast<int>(size));
    return size;
  }
  // Too long for the room left: the base class goes on through overflow, which drains the buffer.
  return std::streambuf::xsputn(text, size);
}

BufferedOutput::int_type BufferedOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // An eof argument asks for a flush alone; otherwise the drained buffer has room for c.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int BufferedOutput::sync() { return drain() ? 0 : -1; }

bool BufferedOutput::drain() {
  if (!failed_ && pptr() > pbase()) {
    failed_ = !write_out({pbase(), static_cast<std::size_t>(pptr() - pbase())});
  }
  // Emptied even after a failure: the pending bytes are dropped, and failed_ keeps later drains
  // from calling write_out.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return !failed_;
}

BufferedInput::BufferedInput(std::streambuf& flush_before_waiting) : flush_before_waiting_(flush_before_waiting) {
  // An empty get area sends the first read to underflow.
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

BufferedInput::int_type BufferedInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Output that cannot be shown ends the dialogue as surely as input that
  // has run out.
  if (ended_ || flush_before_waiting_.pubsync() != 0) {
    ended_ = true;
    return traits_type::eof();
  }
  const std::size_t got = read_in(buffer_.data(), buffer_.size());
  if (got == 0) {
    ended_ = true;
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}

}  // namespace treviko
