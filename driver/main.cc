/*
 * Runs the tutor on standard input and output, returning its result as the exit status.
 */
#include <unistd.h>

#include "driver/tutor.h"
#include "io/fd_streams.h"

int main() {
  static treviko::FdOutputBuffer out(STDOUT_FILENO);
  static treviko::FdInputBuffer in(STDIN_FILENO, out);
  return treviko::run_tutor(in, out);
}
