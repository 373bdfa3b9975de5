/*
 * Implements the part of the preset model shared by every subclass: deep copies of presets,
 * lookups of groups by name or file, the current preset and the group files' creation, renaming
 * and removal. The subclass fills groups and presets in parsePresets; every change here clears
 * `parsed` so that the next parse reads the folder again. The operations that change files take
 * the user-files lock first and then the preset lock, read the folder again, check names, and
 * write only text that PlainXml accepts for a group file. Each clears lastFailure at its start and
 * sets it only for failures the user should hear of.
 */
#include "framework/PresetsManager.h"

#include "framework/AtomicFileWriter.h"
#include "framework/PlainXml.h"
#include "framework/StateManager.h"
#include "framework/UserFilesLock.h"

#include <sys/stat.h>
#include <unistd.h>

// The state is copied element by element, so a copy never shares its XML with the original.
Preset::Preset (const Preset& other)
    : name (other.name),
      index (other.index),
      groupName (other.groupName),
      groupIndex (other.groupIndex),
      state (other.state != nullptr ? std::make_unique<juce::XmlElement> (*other.state) : nullptr),
      groupFile (other.groupFile),
      sameNameBefore (other.sameNameBefore)
{
}

Preset& Preset::operator= (const Preset& other)
{
    if (this != &other)
    {
        name = other.name;
        index = other.index;
        groupName = other.groupName;
        groupIndex = other.groupIndex;
        state = other.state != nullptr ? std::make_unique<juce::XmlElement> (*other.state) : nullptr;
        groupFile = other.groupFile;
        sameNameBefore = other.sameNameBefore;
    }
    return *this;
}

void Preset::reset()
{
    name.clear();
    index = -1;
    groupName.clear();
    groupIndex = -1;
    state.reset();
    groupFile.clear();
    sameNameBefore = 0;
}

PresetsManager::PresetsManager (StateManager* stateManagerIn, const juce::String& productIdIn,
                                const juce::String& presetsFolderIn)
    : stateManager (stateManagerIn), productId (productIdIn), presetsFolder (presetsFolderIn)
{
    currentPreset.reset();
}

PresetsManager::~PresetsManager() = default;

juce::CriticalSection& PresetsManager::presetLock()
{
    // Sharing the state manager's lock makes a host's state restore and the preset operations
    // exclude each other.
    return stateManager != nullptr ? stateManager->stateLock : fallbackLock;
}

int PresetsManager::findGroupIndex (const juce::String& name, int hint) const
{
    // The hint is tried first; the scan below returns the first group with that name.
    if (juce::isPositiveAndBelow (hint, groups.size()) && groups.getReference (hint).name == name)
        return hint;

    for (int i = 0; i < groups.size(); ++i)
        if (groups.getReference (i).name == name)
            return i;

    return -1;
}

int PresetsManager::findGroupIndexOfFile (const juce::String& file) const
{
    if (file.isEmpty())
        return -1;

    for (int i = 0; i < groups.size(); ++i)
        if (juce::File (groups.getReference (i).file) == juce::File (file))
            return i;

    return -1;
}

PresetsManager::CurrentNames PresetsManager::getCurrentNames()
{
    const juce::ScopedLock sl (presetLock());
    return { currentPreset.groupName, currentPreset.name };
}

void PresetsManager::resetCurrentPreset()
{
    const juce::ScopedLock sl (presetLock());
    currentPreset.reset();
}

juce::String PresetsManager::withoutControlCharacters (const juce::String& name)
{
    juce::String kept;
    kept.preallocateBytes (name.getNumBytesAsUTF8());
    // Keeps every character from U+0020 up, except DEL and U+0080–U+009F and the noncharacters
    // U+FFFE and U+FFFF; tab and newline go too, so "A\tB" becomes "AB".
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= 0x20 && ! (c >= 0x7f && c <= 0x9f) && c != 0xfffe && c != 0xffff)
            kept += juce::String::charToString (c);
    }
    return kept;
}

juce::String PresetsManager::currentGroupFile()
{
    if (currentPreset.groupFile.isNotEmpty())
        return currentPreset.groupFile;
    if (currentPreset.groupName.isEmpty())
        return {};

    // The lookup needs the parsed preset list.
    parsePresets();
    for (const auto* preset : presets)
    {
        if (preset->name == currentPreset.name && preset->groupName == currentPreset.groupName)
        {
            // Caching the file and position makes later calls return at the first test.
            currentPreset.groupFile = preset->groupFile;
            currentPreset.sameNameBefore = preset->sameNameBefore;
            return currentPreset.groupFile;
        }
    }

    // None of its name is there: the operations on it find it gone from that group.
    currentPreset.groupFile = getFileFromGroupName (currentPreset.groupName);
    currentPreset.sameNameBefore = 0;
    return currentPreset.groupFile;
}

bool PresetsManager::writeGroupFile (const juce::XmlElement& root, const juce::String& path)
{
    // A missing or relative path is refused without a failure message.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    // JUCE's default text format: the XML declaration, lines wrapped at 60, "\r\n".
    const auto text = root.toString();

    // A file past the bounds that every read applies would no longer be listed: the
    // whole group would vanish from the menu after this save.
    if (! PlainXml::accepts (text, PlainXml::Source::groupFile))
    {
        lastFailure = "The group is full";
        return false;
    }

    // The writer's error message, if any, becomes the reason the user sees.
    const auto written = AtomicFileWriter::replace (juce::File (path), text);
    if (written.failed())
        lastFailure = written.getErrorMessage();
    return written.wasOk();
}

bool PresetsManager::holds (const UserFilesLock& lock)
{
    if (! lock.isHeld())
        lastFailure = lock.getResult().getErrorMessage();
    return lock.isHeld();
}

void PresetsManager::loadStateFromPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, presets.size()))
        return;

    auto* preset = presets.getUnchecked (index);
    // The checks come before the lock; currentPreset then gets its own copy of the state, and
    // loadState is handed that copy.
    if (preset->state == nullptr || stateManager == nullptr || ! stateManager->loadState)
        return;

    const juce::ScopedLock sl (presetLock());
    currentPreset = *preset;
    stateManager->loadState (currentPreset.state.get());
}

juce::String PresetsManager::getFileFromGroupName (const juce::String& name)
{
    for (const auto& group : groups)
        if (group.name == name)
            return group.file;

    return {};
}

bool PresetsManager::existsGroup (const juce::String& name)
{
    for (const auto& group : groups)
        if (group.name == name)
            return true;

    return false;
}

bool PresetsManager::removeGroup (int groupIndex)
{
    lastFailure.clear();
    if (! juce::isPositiveAndBelow (groupIndex, groups.size()))
        return false;

    // The files lock is taken before the preset lock, in the same order as in renameGroup.
    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return false;
    const juce::ScopedLock sl (presetLock());

    const auto file = groups.getReference (groupIndex).file;
    // Worked out before the deletion, while the current preset's group file can still be resolved.
    const bool wasCurrent = currentPreset.groupName.isNotEmpty()
                            && juce::File (currentGroupFile()) == juce::File (file);

    // A group the user made read-only is kept from this as from every write.
    const juce::File groupFile (file);
    struct stat info
    {
    };
    // Deleting a file depends only on its folder's permissions on POSIX, so a file with every
    // write bit cleared, or one this process may not write, is refused here.
    if (::stat (file.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
        && ((info.st_mode & 0222) == 0 || ::access (file.toRawUTF8(), W_OK) != 0))
    {
        lastFailure = "The group file is read-only";
        return false;
    }

    const bool deleted = groupFile.deleteFile() && ! groupFile.exists();
    parsed = false;

    if (! deleted)
        lastFailure = "The group file cannot be deleted";
    else if (wasCurrent)
        currentPreset.reset();

    return deleted;
}

void PresetsManager::matchOnLoadPluginWithPreset()
{
    const juce::ScopedLock sl (presetLock());

    // Only a preset known by its names alone, as restored from a host's state, is matched.
    if (currentPreset.index >= 0 || currentPreset.name.isEmpty())
        return;

    parsePresets();

    for (auto* preset : presets)
    {
        if (preset->name == currentPreset.name && preset->groupName == currentPreset.groupName)
        {
            currentPreset.index = preset->index;
            currentPreset.groupIndex = preset->groupIndex;
            currentPreset.groupFile = preset->groupFile;
            currentPreset.sameNameBefore = preset->sameNameBefore;
            return;
        }
    }

    // Nothing with those names is left, so the current preset is forgotten.
    currentPreset.reset();
}

bool PresetsManager::renameGroup (int groupIndex, const juce::String& newName)
{
    lastFailure.clear();
    const auto name = newName.trim();
    if (name.isEmpty() || ! juce::isPositiveAndBelow (groupIndex, groups.size()))
        return false;

    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return false;
    const juce::ScopedLock sl (presetLock());

    // The group is the file the caller saw; the names are the ones the folder holds now.
    const auto path = groups.getReference (groupIndex).file;
    const auto wasCurrent = currentPreset.groupName.isNotEmpty()
                            && juce::File (currentGroupFile()) == juce::File (path);
    parsed = false;
    parsePresets();
    // Renaming a group to the name it already has is refused as well, since the group finds
    // itself.
    if (existsGroup (name))
        return false;

    const juce::File file (path);
    auto root = PlainXml::parse (file, PlainXml::Source::groupFile);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("Group"))
    {
        // Only a missing file is reported; a file that is not plain or has another root tag fails
        // silently.
        if (root == nullptr && ! file.existsAsFile())
            lastFailure = "The group file is gone";
        return false;
    }

    root->setAttribute ("name", name);
    if (! writeGroupFile (*root, path))
        return false;

    if (wasCurrent)
        currentPreset.groupName = name;

    parsed = false;
    return true;
}

juce::String PresetsManager::groupFileNameFor (const juce::String& productId, juce::Time now)
{
    // No figure is zero-padded: minutes 5 add "5", not "05".
    return productId + "-" + juce::String (now.getYear()) + juce::String (now.getDayOfYear())
           + juce::String (now.getHours()) + juce::String (now.getMinutes()) + juce::String (now.getSeconds())
           + ".presets";
}

juce::File PresetsManager::createGroupFile (const juce::String& groupName)
{
    return createGroupFile (groupName, juce::Time::getCurrentTime());
}

juce::File PresetsManager::createGroupFile (const juce::String& groupName, juce::Time now)
{
    lastFailure.clear();
    const auto name = groupName.trim();
    if (name.isEmpty())
        return {};

    // Another instance may have made a group of this name since the list was read; the
    // lock keeps one from doing so between this look and the new file.
    const UserFilesLock filesLock;
    if (! holds (filesLock))
        return {};
    parsed = false;
    parsePresets();
    if (existsGroup (name))
        return {};

    const juce::File folder (presetsFolder);
    // The presets folder is made on first use.
    if (! folder.isDirectory() && ! folder.createDirectory())
    {
        lastFailure = "The presets folder cannot be made";
        return {};
    }

    juce::XmlElement root ("Group");
    root.setAttribute ("name", name);
    const auto text = root.toString();
    // Checked before any file exists, so a name too long for the group-file bounds leaves nothing
    // behind.
    if (! PlainXml::accepts (text, PlainXml::Source::groupFile))
    {
        lastFailure = "The group's name is too long";
        return {};
    }

    // The time figures run together, so two names can meet (two groups in one second,
    // day 1 at 11:05:07 and day 11 at 1:05:07): never write over a file that is there,
    // not even one another instance makes at the same moment.
    const auto fileName = groupFileNameFor (productId, now);
    const auto stem = fileName.upToLastOccurrenceOf (".presets", false, false);
    // The first try is the plain name, then "<stem>-2.presets" and so on up to
    // "<stem>-1000.presets".
    for (int suffix = 1; suffix <= 1000; ++suffix)
    {
        auto file = folder.getChildFile (suffix == 1 ? fileName : stem + "-" + juce::String (suffix) + ".presets");
        // A symbolic link counts as taken even when exists() does not see it.
        if (file.exists() || file.isSymbolicLink())
            continue;

        const auto created = AtomicFileWriter::create (file, text);
        if (created.wasOk())
        {
            parsed = false;
            return file;
        }
        // The file appearing despite the failure means another instance made it first, so the next
        // suffix is tried.
        if (file.exists())
            continue;

        lastFailure = created.getErrorMessage();
        return {};
    }

    lastFailure = "No free name is left for a group file";
    return {};
}
