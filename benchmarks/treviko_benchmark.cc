// Timings of the judges on long answer lines and of whole scripted runs.
// Not a test: run build/bench/treviko_benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "benchmarks/script.h"
#include "driver/console_reads.h"
#include "driver/tutor.h"
#include "exercises/dispatch_table.h"
#include "exercises/government.h"
#include "exercises/list_question.h"
#include "io/console.h"

namespace treviko::benchmarks {

namespace {

// The letters follow the node indices from 0, so nodes 3, 4, 7, 8, 9 and 10, which lie below node
// 1, read d e h i j k. A change here would make the judged line a wrong answer.
const NodeLabels LABELS{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'};

// Only whole units are added, so the line may fall short of size: a unit of 12 bytes and a size of
// 1024 give 85 units, 1020 bytes. The unit must not be empty, or the loop would never end.
std::string repeated(std::string_view unit, std::size_t size) {
  std::string line;
  line.reserve(size);
  while (line.size() + unit.size() <= size) line += unit;
  return line;
}

// Swallows output the way a fast terminal would, without keeping it.
class Discard final : public std::streambuf {
 protected:
  // Claiming the full count matters: write_text takes a short count as a dead output, and the
  // reads would then stop.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  // An eof passed in must not come back as eof, since that is how overflow reports failure.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void BM_JudgeListAnswer(benchmark::State& state) {
  // A right answer for node 1 of the binary tree, as long as asked for.
  const std::string line = repeated("d e h i j k ", static_cast<std::size_t>(state.range(0)));
  const NodeList row = row_of<DOMINATES>(1);
  // The result is otherwise unused, so DoNotOptimize keeps the compiler from dropping the call.
  for (auto _ : state) benchmark::DoNotOptimize(judge_list_answer(line, row, LABELS));
  // Counts the line's real length, which can be less than the size asked for.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_JudgeListAnswer)->Arg(1 << 10)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

void BM_ParseGovernmentAnswer(benchmark::State& state) {
  const std::string line = repeated("kp k ", static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(parse_government_answer(line, true));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_ParseGovernmentAnswer)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

// Hands its text over 64 KiB per refill, as a pipe does, so that a long
// line is gathered piece by piece.
class PipeLikeInput final : public InputBuffer {
 public:
  // With no get area at all, the first read has to call underflow.
  explicit PipeLikeInput(const std::string& text) : text_(text) { setg(nullptr, nullptr, nullptr); }

 protected:
  int_type underflow() override {
    // The end of the last piece is where the next one starts, so no separate position is kept; a
    // null end means nothing has been handed over yet.
    const std::size_t at = egptr() == nullptr ? 0 : static_cast<std::size_t>(egptr() - text_.data());
    if (at == text_.size()) return traits_type::eof();
    // setg wants a mutable pointer, though this class never writes through it.
    char* start = const_cast<char*>(text_.data()) + at;
    setg(start, start, start + std::min<std::size_t>(text_.size() - at, 1 << 16));
    return traits_type::to_int_type(*gptr());
  }

 private:
  // Not a copy: the text must outlive the buffer.
  const std::string& text_;
};

void BM_ReadAnswerLine(benchmark::State& state) {
  const std::string input = repeated("d e h i j k ", static_cast<std::size_t>(state.range(0))) + "\n";
  for (auto _ : state) {
    // Input and console are new in each iteration, so the time includes gathering the line from
    // its first piece.
    PipeLikeInput in(input);
    Discard out;
    Console console{in, out};
    benchmark::DoNotOptimize(read_answer_line(console));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ReadAnswerLine)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

void BM_ScriptedRun(benchmark::State& state) {
  constexpr std::uint32_t SEED = 1767225600;
  // The script's right answers hold only for this seed, so run_tutor must be given the same one.
  const std::string script = make_script(static_cast<std::size_t>(state.range(0)), SEED);
  for (auto _ : state) {
    // Setting up the streams is kept out of the timing.
    state.PauseTiming();
    MemoryInput in(script);
    Discard out;
    state.ResumeTiming();
    benchmark::DoNotOptimize(run_tutor(DISPATCH_TABLE, in, out, SEED));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
  // An item is one menu entry of the script; the closing 7 is not counted.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptedRun)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace treviko::benchmarks

BENCHMARK_MAIN();
