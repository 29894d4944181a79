// The tutor inside a JavaScript host: a web page's terminal, or Node.js at a
// console. The host hands input and takes output through the two functions
// below, which web/module_io.js implements; reading waits for the
// host's promise without a change to the tutor, because Asyncify unwinds the
// stack while the promise is pending and rewinds it once the bytes are in.

#include <emscripten.h>

#include <array>
#include <clocale>
#include <cstring>
#include <ctime>
#include <streambuf>

#include "driver/input_buffer.h"
#include "driver/tutor.h"

// The bodies of these two are JavaScript, laid out as JavaScript.
// clang-format off

// Copies the next input bytes, at most capacity of them, to into, waiting
// for the host when it has none; 0 is the end of input.
EM_ASYNC_JS(int, treviko_read_input, (char* into, int capacity), {
  return await Module.trevikoReadInput(into, capacity);
});

// Hands size bytes to the host; false when they could not be written.
EM_JS(bool, treviko_write_output, (const char* bytes, int size), {
  return Module.trevikoWriteOutput(bytes, size);
});

// clang-format on

namespace treviko {
namespace {

constexpr std::size_t HOST_BUFFER_SIZE = std::size_t{1} << 16;

// Buffered output to the host. A failed write is final, as on a descriptor.
class HostOutputBuffer final : public std::streambuf {
 public:
  HostOutputBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    if (size <= epptr() - pptr()) {
      std::memcpy(pptr(), text, static_cast<std::size_t>(size));
      pbump(static_cast<int>(size));
      return size;
    }
    return std::streambuf::xsputn(text, size);
  }

  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    if (!failed_ && pptr() > pbase()) {
      failed_ = !treviko_write_output(pbase(), static_cast<int>(pptr() - pbase()));
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failed_;
  }

  bool failed_ = false;
  std::array<char, HOST_BUFFER_SIZE> buffer_{};
};

// Buffered input from the host whose refill first passes on all the output
// so far, so the host has shown every prompt before it is asked for more.
class HostInputBuffer final : public InputBuffer {
 public:
  explicit HostInputBuffer(std::streambuf& flush_before_waiting) : flush_before_waiting_(flush_before_waiting) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (ended_ || flush_before_waiting_.pubsync() != 0) {
      ended_ = true;
      return traits_type::eof();
    }
    const int got = treviko_read_input(buffer_.data(), static_cast<int>(buffer_.size()));
    if (got <= 0) {
      ended_ = true;
      return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::streambuf& flush_before_waiting_;
  bool ended_ = false;
  std::array<char, HOST_BUFFER_SIZE> buffer_{};
};

}  // namespace
}  // namespace treviko

// libc++'s locale carries a date formatter that the tutor never calls, and
// emscripten's own would add 7 KB of JavaScript to every page load; this one
// formats nothing.
extern "C" std::size_t strftime_l(char* /*into*/, std::size_t /*capacity*/, const char* /*format*/,
                                  const std::tm* /*time*/, locale_t /*locale*/) {
  return 0;
}

// One whole run; the glue makes a fresh module instance for each, so the
// buffers start empty every time. Returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int treviko_run() {
  static treviko::HostOutputBuffer out;
  static treviko::HostInputBuffer in(out);
  return treviko::run_tutor(in, out);
}
