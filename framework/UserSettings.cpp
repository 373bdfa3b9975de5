#include "framework/UserSettings.h"

#include "framework/AtomicFileWriter.h"
#include "framework/PlainXml.h"
#include "framework/PluginPaths.h"
#include "framework/RegularFile.h"

#include <optional>
#include <unistd.h>

namespace
{
// The names of JUCE's XML properties format.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// Long enough for an instance that is writing, short enough not to freeze the editor
// behind one that hangs.
constexpr int lockTimeoutMs = 2000;

// One change at a time in this process: the file lock belongs to the process, so it
// does not keep two instances of one process apart.
juce::CriticalSection& changeLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// One lock file for each user (JUCE keeps them in a shared folder), so that users
// never wait on each other or on a lock file they may not open.
juce::String lockName()
{
    return "tarnello-settings-" + juce::String ((juce::int64) ::getuid());
}

std::optional<juce::String> find (const UserSettings::Values& values, const char* key)
{
    const auto found = values.find (key);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}
} // namespace

UserSettings::UserSettings() : UserSettings (PluginPaths::getSettingsOptions().getDefaultFile()) {}

UserSettings::UserSettings (const juce::File& fileIn) : file (fileIn) {}

UserSettings::Values UserSettings::parse (const void* data, std::size_t size)
{
    Values values;
    const auto root = PlainXml::parse (data, size, PlainXml::Source::settingsFile);
    if (root == nullptr || root->getTagName() != fileTag)
        return values;

    // As JUCE reads them: a later key of the same name wins, and a value held as an
    // element is kept as its text.
    for (auto* element : root->getChildWithTagNameIterator (valueTag))
    {
        const auto name = element->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;

        auto* inner = element->getFirstChildElement();
        values[name] = inner != nullptr
                           ? inner->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                           : element->getStringAttribute (valueAttribute);
    }
    return values;
}

juce::String UserSettings::toText (const Values& values)
{
    juce::XmlElement root (fileTag);

    // Put in from the last, each first: appending walks the whole list every time.
    for (auto entry = values.rbegin(); entry != values.rend(); ++entry)
    {
        const auto& [name, value] = *entry;
        auto* element = new juce::XmlElement (valueTag);
        element->setAttribute (nameAttribute, name);

        // A value that is XML is stored as an element, as JUCE stores it.
        if (auto inner = value.trimStart().startsWithChar ('<') ? PlainXml::parse (value) : nullptr)
            element->addChildElement (inner.release());
        else
            element->setAttribute (valueAttribute, value);

        root.prependChildElement (element);
    }
    return root.toString();
}

UserSettings::Values UserSettings::read() const
{
    const auto bytes = RegularFile::read (file, PlainXml::limitsFor (PlainXml::Source::settingsFile).maxBytes);
    if (! bytes.has_value())
        return {};
    return parse (bytes->getData(), bytes->getSize());
}

bool UserSettings::getInlineHelp (bool fallback) const
{
    const auto value = find (read(), SettingsKeys::inlineHelp);
    return value.has_value() ? value->getIntValue() != 0 : fallback;
}

double UserSettings::getUiScale (double fallback) const
{
    const auto value = find (read(), SettingsKeys::uiScale);
    return value.has_value() ? value->getDoubleValue() : fallback;
}

int UserSettings::getOversampling (int fallback) const
{
    const auto value = find (read(), SettingsKeys::oversampling);
    return value.has_value() ? value->getIntValue() : fallback;
}

juce::String UserSettings::getOversamplingType (const juce::String& fallback) const
{
    return find (read(), SettingsKeys::oversamplingType).value_or (fallback);
}

juce::String UserSettings::getDefaultState() const
{
    return find (read(), SettingsKeys::defaultState).value_or (juce::String());
}

juce::Result UserSettings::setInlineHelp (bool on)
{
    return change ({ { SettingsKeys::inlineHelp, juce::var (on).toString() } });
}

juce::Result UserSettings::setUiScale (double scale)
{
    return change ({ { SettingsKeys::uiScale, juce::var (scale).toString() } });
}

juce::Result UserSettings::setOversampling (int choice, const juce::String& type)
{
    return change ({ { SettingsKeys::oversampling, juce::var (choice).toString() },
                     { SettingsKeys::oversamplingType, type } });
}

juce::Result UserSettings::setDefaultState (const juce::String& encodedState)
{
    return change ({ { SettingsKeys::defaultState, encodedState } });
}

juce::Result UserSettings::change (const Values& changes)
{
    const juce::ScopedLock inThisProcess (changeLock());
    juce::InterProcessLock lock (lockName());
    if (! lock.enter (lockTimeoutMs))
        return juce::Result::fail ("Another program keeps the settings file locked");

    auto values = read();
    for (const auto& [name, value] : changes)
        values[name] = value;

    const auto folder = file.getParentDirectory();
    auto written = folder.isDirectory() || folder.createDirectory()
                       ? AtomicFileWriter::replace (file, toText (values))
                       : juce::Result::fail ("The settings folder cannot be made");
    lock.exit();
    return written;
}
