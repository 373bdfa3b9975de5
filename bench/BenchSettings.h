#pragma once

// What the benchmarks run: the sample rates, block sizes and the module's settings,
// shared by bench_module and bench_dsp so that their figures sit side by side.

#include "tests/support/Signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench
{
// Drive on, Feedback 50 %, Modulation 50 %: every stage of the echo works.
constexpr double timeMs = 240.0;
constexpr double feedbackPct = 50.0;
constexpr double modulationPct = 50.0;
constexpr double tone = 5.0;
constexpr bool drive = true;

// White noise at half scale, the same for the same seed.
template <typename Sample>
std::vector<Sample> noise (int count, unsigned seed)
{
    return tarnello::test::noise<Sample> (static_cast<std::size_t> (count), seed, 0.5);
}

// The sample rate and block size a benchmark runs at (its first two arguments).
inline double rateOf (const benchmark::State& state)
{
    return static_cast<double> (state.range (0));
}

inline int blockOf (const benchmark::State& state)
{
    return static_cast<int> (state.range (1));
}

// ns per stereo frame, beside items (frames) per second.
inline void reportFrames (benchmark::State& state, std::int64_t framesPerIteration)
{
    const double frames = static_cast<double> (state.iterations()) * static_cast<double> (framesPerIteration);
    state.SetItemsProcessed (static_cast<std::int64_t> (frames));
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Fresh stereo noise for every block, taken in turn from a longer source:
// process (inLeft, inRight, outLeft, outRight, frames) makes a block's output.
template <typename Sample, typename Process>
void runNoiseBlocks (benchmark::State& state, int blockSize, Process&& process)
{
    constexpr int sourceFrames = 1 << 14;
    const auto sourceL = noise<Sample> (sourceFrames, 1);
    const auto sourceR = noise<Sample> (sourceFrames, 2);
    std::vector<Sample> left (static_cast<size_t> (blockSize)), right (static_cast<size_t> (blockSize));

    int offset = 0;
    for (auto _ : state)
    {
        if (offset + blockSize > sourceFrames)
            offset = 0;
        process (sourceL.data() + offset, sourceR.data() + offset, left.data(), right.data(), blockSize);
        offset += blockSize;
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    reportFrames (state, blockSize);
}

// For what runs a block in place: the input first becomes the output.
template <typename Sample>
void copyIn (const Sample* inLeft, const Sample* inRight, Sample* left, Sample* right, int numFrames)
{
    std::copy_n (inLeft, numFrames, left);
    std::copy_n (inRight, numFrames, right);
}

// A frame at a time, in doubles, as a per-sample path runs.
template <typename Sample, typename Frame>
void eachFrame (const Sample* inLeft, const Sample* inRight, Sample* left, Sample* right, int numFrames, Frame&& frame)
{
    for (int i = 0; i < numFrames; ++i)
    {
        double l = inLeft[i], r = inRight[i];
        frame (l, r);
        left[i] = static_cast<Sample> (l);
        right[i] = static_cast<Sample> (r);
    }
}

// Sample rates 48 and 96 kHz, blocks of 32, 512 and 4096.
inline void rateAndBlockArgs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block" });
    for (int rate : { 48000, 96000 })
        for (int block : { 32, 512, 4096 })
            b->Args ({ rate, block });
}
} // namespace bench
