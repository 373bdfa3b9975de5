// libFuzzer target: a user settings file read by the product's own settings reader,
// pure and then from the file a product instance reads its settings from (the stored
// default state included), and changed as the editor changes it: what the change
// writes reads again with the new value and every product key the file held, and a
// change that fails leaves the file as it was.

#include "framework/DovrethProcessor.h"
#include "framework/PlainXml.h"
#include "framework/PluginPaths.h"
#include "framework/UserSettings.h"

#include "tests/fuzz/FuzzProduct.h"

#include <cstdlib>
#include <memory>

using fuzz::product;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = *product().processor;
    auto* dovreth = dynamic_cast<DovrethProcessor*> (&processor);
    if (dovreth == nullptr)
        std::abort();

    // The gate's bounds hold for what the reader takes out.
    const auto values = UserSettings::parse (data, size);
    if ((int) values.size() > PlainXml::limitsFor (PlainXml::Source::settingsFile).maxElements)
        std::abort();

    // The file path only for what reaches the product's keys: writing the file and
    // building the rack for every input would slow the search to a crawl.
    if (values.count (SettingsKeys::inlineHelp) + values.count (SettingsKeys::uiScale)
            + values.count (SettingsKeys::oversampling) + values.count (SettingsKeys::defaultState)
        == 0)
        return 0;

    const auto& file = dovreth->userSettings.getFile();
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        std::abort();

    // What the processor and the editor read.
    auto& settings = dovreth->userSettings;
    (void) settings.getInlineHelp();
    (void) settings.getOversampling();
    (void) settings.getOversamplingType();
    (void) settings.getUiScale();
    if (values.count (SettingsKeys::defaultState) != 0)
        dovreth->loadDefaultState();

    juce::MemoryBlock before;
    file.loadFileAsData (before);
    const auto changed = settings.change ({ { SettingsKeys::uiScale, "1.5" } });
    if (changed.wasOk())
    {
        const auto after = settings.read();
        if (after.count (SettingsKeys::uiScale) == 0 || after.at (SettingsKeys::uiScale) != "1.5")
            std::abort();
        for (const char* key : { SettingsKeys::inlineHelp, SettingsKeys::oversampling, SettingsKeys::oversamplingType,
                                 SettingsKeys::defaultState })
            if (values.count (key) != 0 && (after.count (key) == 0 || after.at (key) != values.at (key)))
                std::abort();
        for (const auto& [name, value] : after)
            if (name != SettingsKeys::uiScale && (values.count (name) == 0 || values.at (name) != value))
                std::abort();
    }
    else
    {
        juce::MemoryBlock now;
        file.loadFileAsData (now);
        if (now != before)
            std::abort();
    }

    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();
    }

    dovreth->moduleFactory->releasePool.timerCallback();
    return 0;
}
