#include "framework/RackPresetsManager.h"

#include "framework/PlainXml.h"
#include "framework/StateManager.h"
#include "framework/UserFilesLock.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
bool isGroupRoot (const juce::XmlElement& root)
{
    return root.getTagName().equalsIgnoreCase ("Group");
}

bool isPresetElement (const juce::XmlElement& element)
{
    return element.getTagName().equalsIgnoreCase ("Preset");
}

// The group file's "Preset" child named `name` exactly, after `skip` others of that
// name; null when there is none.
juce::XmlElement* findPresetNamed (juce::XmlElement& root, const juce::String& name, int skip)
{
    for (auto* child : root.getChildIterator())
        if (isPresetElement (*child) && child->getStringAttribute ("name") == name && skip-- == 0)
            return child;

    return nullptr;
}

// How many "Preset" children named like `element` come before it.
int countSameNameBefore (const juce::XmlElement& root, const juce::XmlElement& element)
{
    const auto name = element.getStringAttribute ("name");
    int count = 0;
    for (auto* child : root.getChildIterator())
    {
        if (child == &element)
            break;
        if (isPresetElement (*child) && child->getStringAttribute ("name") == name)
            ++count;
    }
    return count;
}

std::unique_ptr<juce::XmlElement> readGroupFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return nullptr;

    return PlainXml::parse (juce::File (path), PlainXml::Source::groupFile);
}

// Why a group file that did not read can't be written, for the user.
juce::String unreadableReason (const juce::String& path)
{
    return juce::File (path).exists() ? "The group file cannot be read" : "The group file is gone";
}
} // namespace

void RackPresetsManager::parsePresets()
{
    if (parsed)
        return;
    parsed = true;

    presets.clear();
    groups.clear();

    const juce::File folder (presetsFolder);
    if (presetsFolder.isEmpty() || ! juce::File::isAbsolutePath (presetsFolder) || ! folder.isDirectory())
        return;

    // Only the folder itself, in file-name order, so that the group order does not
    // depend on the file system. Anything that is no readable group file within the
    // bounds (a FIFO, a device, a huge file) is skipped like a file that does not parse.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.presets");
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });

    std::vector<std::unique_ptr<juce::XmlElement>> roots;

    for (const auto& file : files)
    {
        auto root = PlainXml::parse (file, PlainXml::Source::groupFile);
        if (root == nullptr)
            continue;

        groups.add ({ root->getStringAttribute ("name"), file.getFullPathName() });
        roots.push_back (std::move (root));
    }

    for (int gi = 0; gi < groups.size(); ++gi)
    {
        const auto& root = *roots[(size_t) gi];
        if (! isGroupRoot (root))
            continue;

        std::map<juce::String, int> namesSoFar;
        for (auto* child : root.getChildIterator())
        {
            if (! isPresetElement (*child))
                continue;

            auto* preset = new Preset();
            preset->name = child->getStringAttribute ("name");
            preset->index = presets.size();
            preset->groupName = groups.getReference (gi).name;
            preset->groupIndex = gi;
            preset->state = std::make_unique<juce::XmlElement> (*child);
            preset->groupFile = groups.getReference (gi).file;
            preset->sameNameBefore = namesSoFar[preset->name]++;
            presets.add (preset);
        }
    }
}

bool RackPresetsManager::saveStateToPreset (int groupIndex, juce::String name)
{
    lastFailure.clear();
    if (name.trim().isEmpty() || stateManager == nullptr || ! stateManager->saveState)
        return false;

    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return false;
    const juce::ScopedLock sl (presetLock());

    // The current preset saved under its own name with an index that no longer points
    // anywhere: that is an update of the preset where it came from.
    if (! juce::isPositiveAndBelow (groupIndex, groups.size()) && name == currentPreset.name
        && currentPreset.groupName.isNotEmpty())
        return updateCurrentPreset();

    if (! juce::isPositiveAndBelow (groupIndex, groups.size()))
        return false;

    const auto group = groups.getReference (groupIndex);
    auto root = readGroupFile (group.file);
    if (root == nullptr)
    {
        lastFailure = unreadableReason (group.file);
        return false;
    }

    // A file of another kind is listed but never written: its presets would not be read back.
    if (! isGroupRoot (*root))
    {
        lastFailure = "The group file holds no preset group";
        return false;
    }

    juce::XmlElement* element = nullptr;
    for (auto* child : root->getChildIterator())
    {
        if (child->getStringAttribute ("name") == name)
        {
            element = child;
            break;
        }
    }

    if (element != nullptr)
    {
        element->deleteAllChildElements();
        stateManager->saveState (element);
    }
    else
    {
        element = new juce::XmlElement ("Preset");
        element->setAttribute ("name", name);
        element->setAttribute ("group", group.name);
        stateManager->saveState (element);
        root->prependChildElement (element);
    }

    if (! writeGroupFile (*root, group.file))
        return false;

    currentPreset.name = name;
    currentPreset.index = -1;
    currentPreset.groupName = group.name;
    currentPreset.groupIndex = groupIndex;
    currentPreset.state = std::make_unique<juce::XmlElement> (*element);
    currentPreset.groupFile = group.file;
    currentPreset.sameNameBefore = countSameNameBefore (*root, *element);

    parsed = false;
    return true;
}

bool RackPresetsManager::editCurrentPreset (const std::function<bool (juce::XmlElement&, juce::XmlElement&)>& edit,
                                            WhenGone whenGone)
{
    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return false;
    const juce::ScopedLock sl (presetLock());

    if (currentPreset.groupName.isEmpty())
        return false;

    // Another instance may have removed the preset, or its whole group: it is current
    // no more, and the bar stops naming it.
    const auto forgetGone = [this] (const juce::String& why) {
        lastFailure = why;
        currentPreset.reset();
        parsed = false;
        return false;
    };

    const auto file = currentGroupFile();
    auto root = readGroupFile (file);
    if (root == nullptr)
    {
        if (! juce::File (file).exists())
            return forgetGone ("The group file is gone");
        lastFailure = unreadableReason (file);
        return false;
    }
    if (! isGroupRoot (*root))
        return false;

    auto* preset = findPresetNamed (*root, currentPreset.name, currentPreset.sameNameBefore);
    if (preset == nullptr && whenGone == WhenGone::forget)
        return forgetGone ("The preset is no longer in its group");
    if (preset == nullptr)
    {
        // Gone from its file meanwhile (another window removed or renamed it): an update
        // stores the sound under the name the bar shows, where a save of a new preset
        // would put it.
        preset = new juce::XmlElement ("Preset");
        preset->setAttribute ("name", currentPreset.name);
        preset->setAttribute ("group", root->getStringAttribute ("name"));
        root->prependChildElement (preset);
    }

    if (! edit (*root, *preset))
        return false;

    if (! writeGroupFile (*root, file))
        return false;

    parsed = false;
    return true;
}

bool RackPresetsManager::removePreset()
{
    lastFailure.clear();
    return editCurrentPreset ([] (juce::XmlElement& root, juce::XmlElement& preset) {
        root.removeChildElement (&preset, true);
        return true;
    });
}

bool RackPresetsManager::renameCurrentPreset (juce::String newName)
{
    lastFailure.clear();
    if (newName.trim().isEmpty())
        return false;

    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return false;
    const juce::ScopedLock sl (presetLock());

    const bool renamed = editCurrentPreset ([this, &newName] (juce::XmlElement& root, juce::XmlElement& preset) {
        if (newName == currentPreset.name)
            return false;

        // A name that another preset of the group goes by would make the two one.
        for (auto* child : root.getChildIterator())
            if (child != &preset && child->getStringAttribute ("name") == newName)
                return false;

        preset.setAttribute ("name", newName);
        return true;
    });

    if (! renamed)
        return false;

    // The preset goes by its new name from now on, so that Update and Remove find it.
    currentPreset.name = newName;
    currentPreset.sameNameBefore = 0;
    if (currentPreset.state != nullptr)
        currentPreset.state->setAttribute ("name", newName);

    return true;
}

bool RackPresetsManager::updateCurrentPreset()
{
    lastFailure.clear();
    if (stateManager == nullptr || ! stateManager->saveState)
        return false;

    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return false;
    const juce::ScopedLock sl (presetLock());

    if (currentPreset.name.isEmpty() || currentPreset.groupName.isEmpty())
        return false;

    parsePresets();

    std::unique_ptr<juce::XmlElement> saved;
    juce::String groupName;
    int before = 0;
    const bool updated = editCurrentPreset (
        [this, &saved, &groupName, &before] (juce::XmlElement& root, juce::XmlElement& preset) {
        groupName = root.getStringAttribute ("name");
        preset.deleteAllChildElements();
        stateManager->saveState (&preset);
        saved = std::make_unique<juce::XmlElement> (preset);
        before = countSameNameBefore (root, preset);
        return true;
        },
        WhenGone::recreate);

    if (! updated)
        return false;

    // The group keeps the name its file gives it, which another window may have changed.
    currentPreset.index = -1;
    currentPreset.groupName = groupName;
    currentPreset.groupIndex = findGroupIndexOfFile (currentPreset.groupFile);
    currentPreset.state = std::move (saved);
    currentPreset.sameNameBefore = before;
    return true;
}
