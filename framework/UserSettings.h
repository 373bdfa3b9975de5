#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <map>

// The user settings file that every instance of the plug-in shares, in JUCE's XML
// properties format ("PROPERTIES" holding one "VALUE" per key), readable by JUCE's
// PropertiesFile. Nothing is cached: each read takes the file as it is now, through the
// gate for untrusted XML, and a file that is no settings file (a FIFO, a device, a huge
// or malformed file) reads as the defaults and is left as it is. Each change re-reads
// the file under the lock of the user's files (UserFilesLock), which all instances in
// every process take, changes only its own keys and writes the file back whole through
// the atomic writer, so no instance drops what another stored. What it writes is within
// the bounds the reader applies: a key of another version or program that would take
// the file past them is left out, never one of the product's.
class UserSettings
{
public:
    using Values = std::map<juce::String, juce::String>;

    // The per-user settings file.
    UserSettings();
    explicit UserSettings (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }

    // Every key of the settings text in `data`, with its value; none for bytes that are
    // no settings file. The reader of the file, free of the file system.
    static Values parse (const void* data, std::size_t size);

    // The text of a settings file holding `values`, as JUCE's PropertiesFile writes it,
    // every value as text.
    static juce::String toText (const Values& values);

    // The file's keys now; none when it is missing or no settings file.
    Values read() const;

    bool getInlineHelp (bool fallback = true) const;
    double getUiScale (double fallback = 1.0) const;
    int getOversampling (int fallback = 0) const;
    juce::String getOversamplingType (const juce::String& fallback = "IIR") const;
    juce::String getDefaultState() const;

    juce::Result setInlineHelp (bool on);
    juce::Result setUiScale (double scale);
    juce::Result setOversampling (int choice, const juce::String& type);
    juce::Result setDefaultState (const juce::String& encodedState);

    // Sets these keys, keeping every other key the file holds at the moment of writing
    // that fits within the file's bounds. On failure (the lock, the disk) the file is
    // left as it was and the result says why.
    juce::Result change (const Values& changes);

private:
    juce::File file;
};
