/*
 * Runs the tutor over standard input and output, its result becoming the exit status.
 */
#include <unistd.h>

#include "driver/tutor.h"
#include "exercises/dispatch_table.h"
#include "io/fd_streams.h"

int main() {
  static treviko::FdOutputBuffer out(STDOUT_FILENO);
  static treviko::FdInputBuffer in(STDIN_FILENO, out);
  return treviko::run_tutor(treviko::DISPATCH_TABLE, in, out);
}
