// libFuzzer target: a user settings file through the XML gate, its values taken out
// as JUCE's properties file takes them, then read by a product instance as it reads
// its settings (the stored default state included).

#include "framework/DovrethProcessor.h"
#include "framework/PlainXml.h"
#include "framework/PluginPaths.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <memory>

juce::AudioProcessor* createPluginFilter();

namespace
{
struct Product
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
};

Product& product()
{
    static Product instance;
    return instance;
}

// The keys and values of a settings document, as juce::PropertiesFile reads its XML.
juce::StringPairArray settingsOf (const juce::XmlElement& root)
{
    juce::StringPairArray values;
    if (! root.hasTagName ("PROPERTIES"))
        return values;

    for (auto* e : root.getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = e->getStringAttribute ("name");
        if (name.isNotEmpty())
            values.set (name, e->getFirstChildElement() != nullptr
                                  ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                  : e->getStringAttribute ("val"));
    }
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = *product().processor;
    auto* dovreth = dynamic_cast<DovrethProcessor*> (&processor);
    if (dovreth == nullptr)
        std::abort();

    const auto root = PlainXml::parse (data, size, PlainXml::Source::settingsFile);
    if (root == nullptr)
        return 0;

    // The gate's bounds hold for what gets through.
    const auto limits = PlainXml::limitsFor (PlainXml::Source::settingsFile);
    const auto values = settingsOf (*root);
    if (values.size() > limits.maxElements)
        std::abort();

    auto* settings = dovreth->appProperties.getUserSettings();
    settings->clear();
    for (int i = 0; i < values.size(); ++i)
        settings->setValue (values.getAllKeys()[i], values.getAllValues()[i]);

    // What the processor and the editor read.
    (void) settings->getBoolValue (SettingsKeys::inlineHelp, true);
    (void) settings->getIntValue ("oversampling", 0);
    (void) settings->getValue ("oversamplingType", "IIR");
    (void) settings->getDoubleValue (SettingsKeys::uiScale, 1.0);
    dovreth->loadDefaultState();

    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();
    }

    settings->clear();
    dovreth->moduleFactory->releasePool.timerCallback();
    return 0;
}
