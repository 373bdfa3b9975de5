// The product instance a fuzz target feeds: made once for the whole run, inside
// JUCE's message machinery, as a host would make it.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

juce::AudioProcessor* createPluginFilter();

namespace fuzz
{
struct Product
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
};

inline Product& product()
{
    static Product instance;
    return instance;
}
} // namespace fuzz
