#pragma once

#include "framework/PresetsManager.h"

#include <functional>

// Reads and writes the preset group files of the rack.
class RackPresetsManager : public PresetsManager
{
public:
    using PresetsManager::PresetsManager;

    void parsePresets() override;
    bool saveStateToPreset (int groupIndex, juce::String name) override;
    bool removePreset() override;
    bool renameCurrentPreset (juce::String newName) override;
    bool updateCurrentPreset() override;

private:
    // Under the lock of the user's files, opens the file of the current preset's group,
    // lets `edit` change the root and the current preset's element, and writes the file
    // back when `edit` says it changed it; false, writing nothing, when there is no
    // current preset, its file is no group file, or `edit` declines. A preset whose file
    // is gone is forgotten, and the failure says so; so is one its file no longer holds,
    // unless the edit asks for it back (an update stores it again under its name).
    enum class WhenGone
    {
        forget,
        recreate
    };
    bool editCurrentPreset (const std::function<bool (juce::XmlElement& root, juce::XmlElement& preset)>& edit,
                            WhenGone whenGone = WhenGone::forget);
};
