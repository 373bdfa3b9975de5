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

namespace
{
using bench::BM_Reference;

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

template <typename Sample>
void BM_EchoPair (benchmark::State& state)
{
    EchoPair echo (bench::rateOf (state));
    bench::runNoiseBlocks<Sample> (state, bench::blockOf (state), [&] (auto... block) {
        bench::eachFrame (block..., [&] (double& l, double& r) {
            l = echo.left.processSample (l, DelayEcho::noModulation);
            r = echo.right.processSample (r, echo.left.getModulation());
        });
    });
}

template <typename Sample>
void BM_EchoPairKernel (benchmark::State& state)
{
    EchoPair echo (bench::rateOf (state));
    state.SetLabel (StereoEchoKernel::getName (echo.kernel.getVariant()));
    const StereoEchoKernel::Mix wetOnly { 1.0, 0.0, 1.0, 0.0, 1.0, 0.0 };
    double gain = 1.0;
    bench::runNoiseBlocks<Sample> (state, bench::blockOf (state),
                                   [&] (const Sample* inL, const Sample* inR, Sample* left, Sample* right, int n) {
        bench::copyIn (inL, inR, left, right, n);
        echo.kernel.process (wetOnly, gain, echo.inputMeter, echo.outputMeter, left, right, n, true);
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
