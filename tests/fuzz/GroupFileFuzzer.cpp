// libFuzzer target: a ".presets" group file in a presets folder, listed by the
// rack's preset store as the preset menu lists it, and its first presets loaded
// into a product instance as a pick from the menu loads them. Whatever the product
// writes back from it (the host's state after the pick, the group file after an
// update and a save) it reads again; what it refuses to write it leaves as it was.

#include "framework/DovrethProcessor.h"
#include "framework/PlainXml.h"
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

    juce::MemoryBlock bytes() const
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // The group file as a new instance lists it holds one group with a preset of
    // that name.
    bool listsPreset (const juce::String& name) const
    {
        auto* dovreth = dynamic_cast<DovrethProcessor*> (processor.get());
        RackPresetsManager again (dovreth->stateManager.get(), "tarnello", folder.getFile().getFullPathName());
        again.parsePresets();
        if (again.groups.size() != 1)
            return false;
        for (const auto* preset : again.presets)
            if (preset->name == name)
                return true;
        return false;
    }

    // A write that reports success left a file that lists the preset again; one that
    // reports failure left the file byte for byte.
    void checkWrite (bool written, const juce::MemoryBlock& before, const juce::String& name) const
    {
        if (written ? ! listsPreset (name) : bytes() != before)
            std::abort();
    }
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

    juce::MemoryBlock state;
    s.processor->getStateInformation (state);
    if (PlainXml::fromBinary (state.getData(), state.getSize()) == nullptr)
        std::abort();

    if (store.groups.size() == 1)
    {
        const auto current = store.currentPreset.name;
        auto before = s.bytes();
        s.checkWrite (! current.isEmpty() && store.updateCurrentPreset(), before, current);

        before = s.bytes();
        store.parsePresets();
        s.checkWrite (store.saveStateToPreset (0, "fuzz"), before, "fuzz");
    }

    for (auto* parameter : s.processor->getParameters())
    {
        const float value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();
    }

    dovreth->moduleFactory->releasePool.timerCallback();
    return 0;
}
