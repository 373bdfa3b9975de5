// Cost per stereo frame of the echo pair (the left and right echo lines, the right
// one taking the left one's modulation, as the module runs them), float and double
// blocks, at 48 and 96 kHz with blocks of 32, 512 and 4096 frames, beside the plain
// reference echo in the same run: BM_EchoPair sample by sample through the lines'
// own processSample, BM_EchoPairKernel through the stereo block kernel this
// processor runs best (wet only, unity gain).
//
//   bench_dsp --benchmark_counters_tabular=true

#include "bench/BenchSettings.h"
#include "bench/ReferenceEcho.h"
#include "effect/dsp/DelayEcho.h"
#include "effect/dsp/LevelMeter.h"
#include "effect/dsp/StereoEchoKernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr int sourceFrames = 1 << 14;

// Both lines set as the module sets them, and the kernel that may run them.
struct EchoPair
{
    explicit EchoPair (double rate)
    {
        for (auto* line : { &left, &right })
        {
            line->reset (rate);
            line->setDelay (bench::timeMs, bench::feedbackPct, bench::modulationPct, 0.0);
            line->setCharacters (20.0, bench::tone, true, bench::drive);
        }
        kernel.prepare (StereoEchoKernel::fastest(), left, right);
        inputMeter.prepare (rate, LevelMeter::inputMeterMass);
        outputMeter.prepare (rate, LevelMeter::outputMeterMass);
    }

    DelayEcho left, right;
    StereoEchoKernel kernel;
    LevelMeter inputMeter, outputMeter;
};

// Fresh noise for every block, taken in turn from a longer source, through
// process (left, right, frames) in place; ns per stereo frame.
template <typename Sample, typename Process>
void runBlocks (benchmark::State& state, Process&& process)
{
    const int blockSize = static_cast<int> (state.range (1));
    const auto sourceL = bench::noise<Sample> (sourceFrames, 1);
    const auto sourceR = bench::noise<Sample> (sourceFrames, 2);
    std::vector<Sample> left (static_cast<size_t> (blockSize)), right (static_cast<size_t> (blockSize));

    int offset = 0;
    for (auto _ : state)
    {
        if (offset + blockSize > sourceFrames)
            offset = 0;
        std::copy_n (sourceL.begin() + offset, blockSize, left.begin());
        std::copy_n (sourceR.begin() + offset, blockSize, right.begin());
        offset += blockSize;
        process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    bench::reportFrames (state, blockSize);
}

// A frame at a time, in doubles, as a per-sample path runs.
template <typename Sample, typename Frame>
void eachFrame (Sample* left, Sample* right, int numFrames, Frame&& frame)
{
    for (int i = 0; i < numFrames; ++i)
    {
        double l = left[i], r = right[i];
        frame (l, r);
        left[i] = static_cast<Sample> (l);
        right[i] = static_cast<Sample> (r);
    }
}

double rateOf (const benchmark::State& state)
{
    return static_cast<double> (state.range (0));
}

template <typename Sample>
void BM_EchoPair (benchmark::State& state)
{
    EchoPair echo (rateOf (state));
    runBlocks<Sample> (state, [&] (Sample* left, Sample* right, int n) {
        eachFrame (left, right, n, [&] (double& l, double& r) {
            l = echo.left.processSample (l, DelayEcho::noModulation);
            r = echo.right.processSample (r, echo.left.getModulation());
        });
    });
}

template <typename Sample>
void BM_EchoPairKernel (benchmark::State& state)
{
    EchoPair echo (rateOf (state));
    state.SetLabel (StereoEchoKernel::getName (echo.kernel.getVariant()));
    const StereoEchoKernel::Mix wetOnly { 1.0, 0.0, 1.0, 0.0, 1.0, 0.0 };
    double gain = 1.0;
    runBlocks<Sample> (state, [&] (Sample* left, Sample* right, int n) {
        echo.kernel.process (wetOnly, gain, echo.inputMeter, echo.outputMeter, left, right, n, true);
    });
}

template <typename Sample>
void BM_Reference (benchmark::State& state)
{
    ReferenceEcho echo (rateOf (state), bench::timeMs, bench::feedbackPct * 0.01);
    runBlocks<Sample> (state, [&] (Sample* left, Sample* right, int n) {
        eachFrame (left, right, n, [&] (double& l, double& r) { echo.process (l, r); });
    });
}
} // namespace

BENCHMARK_TEMPLATE (BM_EchoPair, float)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_EchoPair, double)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_EchoPairKernel, float)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_EchoPairKernel, double)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_Reference, float)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_Reference, double)->Apply (bench::rateAndBlockArgs);

BENCHMARK_MAIN();
