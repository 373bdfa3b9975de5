// libFuzzer target: a ".presets" group file in a presets folder, listed by the
// rack's preset store as the preset menu lists it, and its first presets loaded
// into a product instance as a pick from the menu loads them.

#include "framework/DovrethProcessor.h"
#include "framework/RackPresetsManager.h"
#include "framework/StateManager.h"

#include "tests/fuzz/FuzzProduct.h"

#include <cstdlib>
#include <memory>

namespace
{
struct Setting
{
    std::unique_ptr<juce::AudioProcessor>& processor = fuzz::product().processor;
    juce::TemporaryFile folder { juce::String(), juce::TemporaryFile::useHiddenFile };
    juce::File file;

    Setting()
    {
        folder.getFile().createDirectory();
        file = folder.getFile().getChildFile ("fuzz.presets");
    }

    ~Setting() { folder.getFile().deleteRecursively(); }
};

Setting& setting()
{
    static Setting instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = setting();
    auto* dovreth = dynamic_cast<DovrethProcessor*> (s.processor.get());
    if (dovreth == nullptr || ! s.file.replaceWithData (data, size))
        return 0;

    RackPresetsManager store (dovreth->stateManager.get(), "tarnello", s.folder.getFile().getFullPathName());
    store.parsePresets();

    if (store.groups.size() > 1)
        std::abort();
    for (int i = 0; i < store.presets.size(); ++i)
        if (store.presets[i]->groupIndex != 0 || store.presets[i]->index != i)
            std::abort();

    for (int i = 0; i < juce::jmin (3, store.presets.size()); ++i)
        store.loadStateFromPreset (i);

    for (auto* parameter : s.processor->getParameters())
    {
        const float value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();
    }

    dovreth->moduleFactory->releasePool.timerCallback();
    return 0;
}
