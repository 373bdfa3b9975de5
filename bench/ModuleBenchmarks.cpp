// Cost per stereo frame of the delay module's block processing, float and double
// blocks, beside the plain reference echo in the same run. BM_Module runs what the
// module chooses for this processor, at 48 and 96 kHz with blocks of 32, 512 and 4096
// frames; BM_ModuleVariant runs each block kernel this processor has, and the
// sample-by-sample path, side by side at 48 kHz with blocks of 32, 128, 512 and 2048
// frames, where the difference between 32 and 2048 shows the fixed cost of a block.
// The reference runs at every rate and block size either of them uses.
//
//   taskset -c 7 bench_module --benchmark_filter='Variant|Reference'
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "bench/BenchSettings.h"
#include "bench/ReferenceEcho.h"
#include "effect/ZerAvoroProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using bench::BM_Reference;

template <typename Sample>
void runModule (benchmark::State& state, bool chooseVariant)
{
    juce::ScopedNoDenormals noDenormals;
    const double rate = bench::rateOf (state);
    const int blockSize = bench::blockOf (state);

    ZerAvoroProcessor module (nullptr);
    module.setPlayDetails (2, 2, rate, blockSize);
    if (chooseVariant)
    {
        const auto variant = static_cast<StereoEchoKernel::Variant> (state.range (2));
        if (! StereoEchoKernel::isSupported (variant))
        {
            state.SkipWithError ("this processor lacks the instruction set");
            return;
        }
        module.setKernelVariant (variant);
    }
    module.prepareToPlay (rate, blockSize);
    state.SetLabel (StereoEchoKernel::getName (module.getKernelVariant()));
    module.time->setValueNotifyingHost (bench::timeMs);
    module.feedback->setValueNotifyingHost (bench::feedbackPct);
    module.modulation->setValueNotifyingHost (bench::modulationPct);
    module.tone->setValueNotifyingHost (bench::tone);
    module.drive->setValueNotifyingHost (bench::drive ? 1.0 : 0.0);

    bench::runNoiseBlocks<Sample> (state, blockSize,
                                   [&] (const Sample* inL, const Sample* inR, Sample* left, Sample* right, int n) {
        bench::copyIn (inL, inR, left, right, n);
        Sample* channels[] = { left, right };
        juce::dsp::AudioBlock<Sample> block (channels, 2, static_cast<size_t> (n));
        module.processBlock (&block, n, 120.0);
    });
}

template <typename Sample>
void BM_Module (benchmark::State& state)
{
    runModule<Sample> (state, false);
}

template <typename Sample>
void BM_ModuleVariant (benchmark::State& state)
{
    runModule<Sample> (state, true);
}

void variantArgs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block", "variant" });
    for (int block : { 32, 128, 512, 2048 })
        for (auto v : { StereoEchoKernel::Variant::perSample, StereoEchoKernel::Variant::baseline,
                        StereoEchoKernel::Variant::avx2, StereoEchoKernel::Variant::avx512 })
            b->Args ({ 48000, block, static_cast<int> (v) });
}

void referenceArgs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block" });
    for (int rate : { 48000, 96000 })
        for (int block : { 32, 128, 512, 2048, 4096 })
            b->Args ({ rate, block });
}
} // namespace

BENCHMARK_TEMPLATE (BM_Module, float)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_Module, double)->Apply (bench::rateAndBlockArgs);
BENCHMARK_TEMPLATE (BM_ModuleVariant, float)->Apply (variantArgs);
BENCHMARK_TEMPLATE (BM_ModuleVariant, double)->Apply (variantArgs);
BENCHMARK_TEMPLATE (BM_Reference, float)->Apply (referenceArgs);
BENCHMARK_TEMPLATE (BM_Reference, double)->Apply (referenceArgs);

BENCHMARK_MAIN();
