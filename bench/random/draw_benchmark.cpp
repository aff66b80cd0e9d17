// One draw of a variant, from reading the clock to the error check, on a PC
// with a coprocessor and on one that uses the emulation; and the emulation's
// operations alone beside the host's own arithmetic.
#include "platform/hosted/fpu_arithmetic.h"
#include "process/program.h"
#include "random/float_emulation.h"
#include "random/random.h"
#include "randomizer/draw.h"
#include "tests/support/sim_run.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t ticks_per_day = 1573040;
// A step through the day's tick counts that visits them in a scattered order.
constexpr uint32_t tick_stride = 7919;
constexpr int16_t variant_count = 4;

// The seed from the clock and the run sequence's own draw.
int16_t draw_variant()
{
    random_numbers::seed_generator(random_numbers::read_timer());
    return randomizer::draw_variant(variant_count);
}

void draw(benchmark::State& state, bool coprocessor)
{
    sim::Machine pc;
    pc.coprocessor = coprocessor;
    test_support::run_statements(pc, [&] {
        process::program_start();
        for (auto _ : state) {
            pc.ticks = (pc.ticks + tick_stride) % (ticks_per_day + 1);
            benchmark::DoNotOptimize(draw_variant());
        }
    });
}

BENCHMARK_CAPTURE(draw, coprocessor, true);
BENCHMARK_CAPTURE(draw, emulation, false);

template <typename Multiply> void multiply(benchmark::State& state, Multiply operation)
{
    platform::DoubleBits left = 0x3FAC1F31BA31008B;
    const platform::DoubleBits right = 0x3FF0000000000001;
    for (auto _ : state) {
        platform::FpuResult result = operation(left, right);
        benchmark::DoNotOptimize(result);
        left = result.value;
    }
}

BENCHMARK_CAPTURE(multiply, host, hosted_fpu::multiply);
BENCHMARK_CAPTURE(multiply, emulation, float_emulation::multiply);

}  // namespace
