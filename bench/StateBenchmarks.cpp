// What loading a host's state chunk costs the product (setStateInformation): the
// chunk the product writes with the longest preset names, the largest chunk the XML
// gate lets through (every bound of a state reached), and a chunk of twelve
// megabytes holding a million attribute names. Each load replaces the rack's module.
//
//   bench_state

#include "bench/PrivateHome.h"
#include "effect/PluginProcessor.h"
#include "framework/DovrethProcessor.h"
#include "framework/PlainXml.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
juce::MemoryBlock envelope (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string attributes (const std::string& stem, int from, int to)
{
    std::string s;
    for (int i = from; i < to; ++i)
        s += " " + stem + std::to_string (i) + "=\"\"";
    return s;
}

// The product's own chunk, its preset and group names forty of the widest characters.
juce::MemoryBlock productChunk (juce::AudioProcessor& processor)
{
    auto& dovreth = dynamic_cast<DovrethProcessor&> (processor);
    juce::String name;
    for (int i = 0; i < 40; ++i)
        name += juce::String::charToString ((juce::juce_wchar) 0x10fff0);
    dovreth.presetsManager->currentPreset.name = name;
    dovreth.presetsManager->currentPreset.groupName = name;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

juce::MemoryBlock largestAccepted()
{
    const auto limits = PlainXml::limitsFor (PlainXml::Source::stateChunk);
    // The module's own attributes, then names to the bound on elements of their own,
    // then elements to that bound, then a comment to the size.
    const int moduleExtra = limits.maxAttributes - 3;
    std::string text = "<state><slots><zeravoro index=\"0\" Mix=\"25.0\" attachments=\"\""
                       + attributes ("a", 0, moduleExtra) + "/>";
    int names = 7 + moduleExtra; // state, slots, zeravoro, index, Mix, attachments, more, a0...
    int elements = 3;
    for (int i = 0; names < limits.maxNames; ++elements)
    {
        const int count = std::min (4, limits.maxNames - names);
        text += "<more" + attributes ("n", i, i + count) + "/>";
        i += count;
        names += count;
    }
    for (; elements < limits.maxElements; ++elements)
        text += "<more/>";
    const std::string end = "</slots></state>";
    const auto room = limits.maxBytes - text.size() - end.size() - 8;
    text += "<!--" + std::string (room, '-') + " -->" + end;
    if (PlainXml::check (text.data(), text.size(), limits) != PlainXml::Verdict::accepted)
    {
        std::fprintf (stderr, "the largest chunk is past the gate's bounds\n");
        std::abort();
    }
    return envelope (text);
}

juce::MemoryBlock millionNames()
{
    return envelope ("<state><slots><zeravoro index=\"0\" Mix=\"25.0\" attachments=\"\"" + attributes ("at", 0, 1000000)
                     + "/></slots></state>");
}

void loadChunk (benchmark::State& state, juce::AudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    auto& pool = dynamic_cast<DovrethProcessor&> (processor).moduleFactory->releasePool;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    {
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        // The retired modules go as the pool's timer lets them go, outside the figure.
        state.PauseTiming();
        pool.timerCallback();
        state.ResumeTiming();
    }
    state.counters["bytes"] = (double) chunk.getSize();
}

void BM_LoadProductChunk (benchmark::State& state)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    loadChunk (state, *processor, productChunk (*processor));
}
BENCHMARK (BM_LoadProductChunk)->Unit (benchmark::kMicrosecond);

void BM_LoadLargestAcceptedChunk (benchmark::State& state)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    loadChunk (state, *processor, largestAccepted());
}
BENCHMARK (BM_LoadLargestAcceptedChunk)->Unit (benchmark::kMillisecond);

void BM_LoadMillionNamesChunk (benchmark::State& state)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    loadChunk (state, *processor, millionNames());
}
BENCHMARK (BM_LoadMillionNamesChunk)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    const bench::PrivateHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
