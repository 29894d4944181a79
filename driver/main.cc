#include <unistd.h>

#include "driver/fd_streams.h"
#include "driver/tutor.h"

int main() {
  static treviko::FdOutputBuffer out(STDOUT_FILENO);
  static treviko::FdInputBuffer in(STDIN_FILENO, out);
  return treviko::run_tutor(in, out);
}
