#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class StateManager;
class UserFilesLock;

class Preset
{
public:
    Preset() = default;
    Preset (const Preset& other);
    Preset& operator= (const Preset& other);

    void reset();

    juce::String name;
    int index = -1;
    juce::String groupName;
    int groupIndex = -1;
    std::unique_ptr<juce::XmlElement> state;

    // The group file the preset came from, which tells apart two groups of one name;
    // empty when only its names are known (from a host's state).
    juce::String groupFile;
    // How many presets of the same name come before it in that file, which tells apart
    // two presets of one name.
    int sameNameBefore = 0;
};

// The preset model: groups (one ".presets" file each) and their presets, the
// current preset, and loading a preset through the undo history's callbacks.
// Every operation on the current preset acts on the file it came from and on that
// preset alone; a preset that is no longer there (another instance removed it) is
// forgotten and the failure says so. Every operation that reads a group file or the
// folder and writes it back does both under the lock of the user's files, so that
// instances in any number of processes take turns. Writes go through the atomic
// writer; a write that fails leaves the file and the current preset as they were,
// returns false and says why in getLastFailure().
class PresetsManager
{
public:
    struct PresetGroup
    {
        juce::String name;
        juce::String file;
    };

    PresetsManager (StateManager* stateManager, const juce::String& productId, const juce::String& presetsFolder);
    virtual ~PresetsManager();

    virtual void parsePresets() = 0;
    virtual void loadStateFromPreset (int index);
    virtual bool saveStateToPreset (int groupIndex, juce::String name) = 0;
    virtual bool removePreset() = 0;
    // Refused (false, nothing written) when another preset of the group has the name.
    virtual bool renameCurrentPreset (juce::String newName) = 0;
    // Overwrites the current preset with the present state, in the file it came from.
    virtual bool updateCurrentPreset() = 0;

    juce::String getFileFromGroupName (const juce::String& name);
    // Deletes the group's file; a current preset of that group is forgotten, so that
    // nothing is written into a group that is gone.
    bool removeGroup (int groupIndex);
    void matchOnLoadPluginWithPreset();
    bool existsGroup (const juce::String& name);

    // Creates a new, empty group file named after the product id and the local time;
    // never overwrites an existing file, and refuses a name that a group file in the
    // folder already has (the folder is read again first). Returns the new file, or a
    // null File when refused or on failure.
    juce::File createGroupFile (const juce::String& groupName);
    juce::File createGroupFile (const juce::String& groupName, juce::Time now);

    // Gives the group a new name in its file (and to the current preset, when it is of
    // that group). False, changing nothing, for an empty name, a name that a group file
    // in the folder already has (read again first), an index out of range or a file
    // that is no group file.
    bool renameGroup (int groupIndex, const juce::String& newName);

    // The position of the group of that exact name, preferring `hint` when it names it; -1 for none.
    int findGroupIndex (const juce::String& name, int hint) const;
    // The position of the group read from that file; -1 for none.
    int findGroupIndexOfFile (const juce::String& file) const;

    // The current preset's names as one copy, taken under the lock that a host's state
    // restore takes to set them; the editor reads them only this way.
    struct CurrentNames
    {
        juce::String groupName;
        juce::String name;
    };
    CurrentNames getCurrentNames();
    // Forgets the current preset, under the same lock.
    void resetCurrentPreset();

    // Why the last operation that failed did so, in words for the user: a write the
    // file system refused, or a file that is gone. Empty when it only refused (a name
    // taken, nothing current) or when nothing failed.
    const juce::String& getLastFailure() const noexcept { return lastFailure; }

    // Drops from a name what a strict XML reader would refuse in a file: control
    // characters (the name field drops them as they are typed).
    static juce::String withoutControlCharacters (const juce::String& name);

    // "<productId>-<year><day of year from 0><hours><minutes><seconds>.presets".
    static juce::String groupFileNameFor (const juce::String& productId, juce::Time now);

    bool parsed = false;
    juce::Array<PresetGroup> groups;
    juce::OwnedArray<Preset> presets;
    Preset currentPreset;
    StateManager* stateManager = nullptr;
    juce::String productId;
    juce::String presetsFolder;

protected:
    // The state manager's lock, or a private one when there is no state manager.
    juce::CriticalSection& presetLock();

    // The file of the current preset's group: the one it came from; for names alone (a
    // host's state) the first group of that name holding such a preset, which it then
    // comes from, else the first group of that name. Empty when there is none.
    // Called with the preset lock held.
    juce::String currentGroupFile();

    // Writes a group file through the atomic writer; on failure records why.
    bool writeGroupFile (const juce::XmlElement& root, const juce::String& path);

    // Whether the lock of the user's files is held; when not, records why.
    bool holds (const UserFilesLock& lock);

    juce::String lastFailure;

private:
    juce::CriticalSection fallbackLock;
};
