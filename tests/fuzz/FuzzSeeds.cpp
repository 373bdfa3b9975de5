// Writes the fuzzers' seed corpora: the chunks a host would hold after saving
// a product instance, a few near misses, and the group file and settings file a
// product instance writes.
//
//   tarnello_fuzz_seeds ELCK_DIR JUCE_DIR GROUP_DIR SETTINGS_DIR

#include "framework/DovrethProcessor.h"
#include "framework/PluginPaths.h"
#include "framework/RackPresetsManager.h"
#include "framework/StateManager.h"

#include "aax/effect/AAX_CChunkDataParser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// This makes the product's processor; main owns the result through a unique_ptr.
juce::AudioProcessor* createPluginFilter();

namespace
{
void write (const std::string& path, const void* data, size_t size)
{
    // Binary mode passes the bytes unchanged, and any file already at the path is truncated.
    std::ofstream out (path, std::ios::binary);
    out.write (static_cast<const char*> (data), static_cast<std::streamsize> (size));
}

// The parser fills a whole chunk, header included, into a buffer sized for both. Only the bytes
// after the header are returned, because the elck fuzzer builds the header itself and takes its
// input as the chunk's data.
std::vector<uint8_t> elckData (const AAX_CChunkDataParser& parser)
{
    const auto size = static_cast<size_t> (parser.GetChunkDataSize());
    std::vector<uint8_t> bytes (kPlugInChunkHeaderSize + size);
    parser.GetChunkData (reinterpret_cast<AAX_SPlugInChunk*> (bytes.data()), size);
    return std::vector<uint8_t> (bytes.begin() + kPlugInChunkHeaderSize, bytes.end());
}
} // namespace

int main (int argc, char** argv)
{
    // A wrong argument count exits with 2. A failed product step below exits with 1.
    if (argc != 5)
    {
        std::cerr << "usage: tarnello_fuzz_seeds ELCK_DIR JUCE_DIR GROUP_DIR SETTINGS_DIR\n";
        return 2;
    }
    const std::string elckDir = argv[1];
    const std::string juceDir = argv[2];
    const juce::File groupDir { juce::String (argv[3]) };
    const juce::File settingsDir { juce::String (argv[4]) };

    AAX_CChunkDataParser all;
    // Parameters "0" to "23" are each given a double spread evenly over 0..1: i = 0 gives 0.0, i =
    // 23 gives 1.0, and i = 12 gives about 0.52.
    for (int i = 0; i < 24; ++i)
        all.AddDouble (std::to_string (i).c_str(), i / 23.0);
    const auto full = elckData (all);
    write (elckDir + "/controls.bin", full.data(), full.size());

    // These are near misses: the names match parameters, but the values are an int, a string and a
    // double below 0.
    AAX_CChunkDataParser mixed;
    mixed.AddInt32 ("1", 1);
    mixed.AddString ("2", "text");
    mixed.AddDouble ("3", -1.0);
    const auto typed = elckData (mixed);
    write (elckDir + "/typed.bin", typed.data(), typed.size());
    // The cut seed is half of the full chunk plus 3 bytes, so it ends inside a value. A 400-byte
    // chunk, for example, gives 203 bytes.
    write (elckDir + "/cut.bin", full.data(), full.size() / 2 + 3);

    // The elck seeds need no JUCE, so the GUI initialiser is made only here, before the processor
    // that needs it.
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    write (juceDir + "/default.bin", state.getData(), state.getSize());
    // The truncated juce seed is the first half of the default state.
    write (juceDir + "/cut.bin", state.getData(), state.getSize() / 2);

    // The group and settings seeds need DovrethProcessor members. Any other processor exits with 1
    // once the elck and juce seeds are written.
    auto* dovreth = dynamic_cast<DovrethProcessor*> (processor.get());
    if (dovreth == nullptr)
        return 1;

    // A group of two presets, as the preset bar saves them.
    {
        // A fresh parsePresets precedes each save, so the second save sees the group as the first
        // one left it. The presets differ only in the first parameter, which is set to 0.25 in
        // between.
        RackPresetsManager store (dovreth->stateManager.get(), PluginPaths::productId, groupDir.getFullPathName());
        const auto file = store.createGroupFile ("Factory");
        store.parsePresets();
        store.saveStateToPreset (0, "Init");
        // juce::Array's operator[] gives null when the index is out of range, so a product with no
        // parameters skips the change.
        if (auto* mix = processor->getParameters()[0])
            mix->setValueNotifyingHost (0.25f);
        store.parsePresets();
        store.saveStateToPreset (0, "Quarter");
        if (! file.existsAsFile())
            return 1;
    }

    // The settings after "save as default" and a resize.
    {
        // Overriding folderName makes the settings file land in SETTINGS_DIR. The default state is
        // stored as the base64 of a "State" root in JUCE's binary XML form.
        auto options = PluginPaths::getSettingsOptions();
        options.folderName = settingsDir.getFullPathName();
        juce::PropertiesFile settings (options);
        juce::XmlElement root ("State");
        dovreth->saveStateToXml (&root);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        settings.setValue (SettingsKeys::defaultState, block.toBase64Encoding());
        settings.setValue (SettingsKeys::uiScale, 1.5);
        settings.setValue (SettingsKeys::inlineHelp, false);
        settings.setValue ("oversampling", 0);
        settings.setValue ("oversamplingType", "IIR");
        if (! settings.save())
            return 1;
    }
    return 0;
}
