// Cost per stereo frame of the product's whole block call, as the bundle makes it
// (the processor's processBlock: the play head, the module slot, then the module),
// float blocks at 48 and 96 kHz with blocks of 32, 512 and 4096 frames. Part of
// bench_module, so that it sits beside BM_Module (the module alone) and the
// reference echo in the same run.

#include "bench/BenchSettings.h"
#include "bench/PrivateHome.h"
#include "effect/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_Processor (benchmark::State& state)
{
    const bench::PrivateHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    const double rate = bench::rateOf (state);
    const int blockSize = bench::blockOf (state);

    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    processor->setPlayConfigDetails (2, 2, rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    const auto module = dynamic_cast<DovrethProcessor&> (*processor).getModule (0);
    if (module == nullptr)
    {
        state.SkipWithError ("the product made no module");
        return;
    }
    module->getParam ("Time")->setValueNotifyingHost (bench::timeMs);
    module->getParam ("Feedback")->setValueNotifyingHost (bench::feedbackPct);
    module->getParam ("Modulation")->setValueNotifyingHost (bench::modulationPct);
    module->getParam ("Tone")->setValueNotifyingHost (bench::tone);
    module->getParam ("Drive")->setValueNotifyingHost (bench::drive ? 1.0 : 0.0);

    juce::MidiBuffer midi;
    bench::runNoiseBlocks<float> (state, blockSize,
                                  [&] (const float* inL, const float* inR, float* left, float* right, int n) {
        bench::copyIn (inL, inR, left, right, n);
        float* channels[] = { left, right };
        juce::AudioBuffer<float> buffer (channels, 2, n);
        processor->processBlock (buffer, midi);
    });
}
} // namespace

BENCHMARK (BM_Processor)->Apply (bench::rateAndBlockArgs);
