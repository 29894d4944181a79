#include <unistd.h>

#include <istream>

#include "driver/fd_streams.h"
#include "driver/tutor.h"

int main() {
  static treviko::FdOutputBuffer out(STDOUT_FILENO);
  static treviko::FdInputBuffer in_buffer(STDIN_FILENO, out);
  std::istream in(&in_buffer);
  return treviko::run_tutor(in, out);
}
