#include "framework/UserSettings.h"

#include "framework/AtomicFileWriter.h"
#include "framework/PlainXml.h"
#include "framework/PluginPaths.h"
#include "framework/RegularFile.h"
#include "framework/UserFilesLock.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace
{
// The names of JUCE's XML properties format.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

std::optional<juce::String> find (const UserSettings::Values& values, const char* key)
{
    const auto found = values.find (key);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

bool isProductKey (const juce::String& name)
{
    for (const char* key : { SettingsKeys::inlineHelp, SettingsKeys::oversampling, SettingsKeys::oversamplingType,
                             SettingsKeys::uiScale, SettingsKeys::defaultState })
        if (name == key)
            return true;
    return false;
}

std::size_t bytesOf (const UserSettings::Values& values)
{
    return (std::size_t) UserSettings::toText (values).getNumBytesAsUTF8();
}

// The settings as a text that reads back: when the keys of other versions or programs
// would take the file past its bounds (JUCE writes every character beyond ASCII as a
// numeric entity, up to ten bytes), they are left out, the largest first, until it fits.
// The product's own keys are never the ones left out. Nothing when even they do not fit.
std::optional<juce::String> textWithinBounds (UserSettings::Values values)
{
    auto text = UserSettings::toText (values);
    if (PlainXml::accepts (text, PlainXml::Source::settingsFile))
        return text;

    // Each key is a line of its own: the text is the empty document's, the frame that
    // the opening and closing tags add in place of the empty tag, and the lines.
    const auto emptyBytes = bytesOf ({});
    const auto frameBytes = bytesOf ({ { "a", {} } }) + bytesOf ({ { "b", {} } })
                            - bytesOf ({ { "a", {} }, { "b", {} } }) - emptyBytes;
    auto total = emptyBytes + frameBytes;
    std::vector<std::pair<std::size_t, juce::String>> foreign;
    for (const auto& entry : values)
    {
        const auto line = bytesOf ({ entry }) - emptyBytes - frameBytes;
        total += line;
        if (! isProductKey (entry.first))
            foreign.emplace_back (line, entry.first);
    }
    std::sort (foreign.begin(), foreign.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });

    const auto limits = PlainXml::limitsFor (PlainXml::Source::settingsFile);
    for (const auto& [line, name] : foreign)
    {
        values.erase (name);
        total -= line;
        if (total > limits.maxBytes || (int) values.size() >= limits.maxElements)
            continue;

        text = UserSettings::toText (values);
        if (PlainXml::accepts (text, PlainXml::Source::settingsFile))
            return text;
    }
    return std::nullopt;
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
        values[name] = inner != nullptr ? inner->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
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
        // Always as text, even a value that is XML (JUCE would store that as elements):
        // the file then has one element per key, whatever a value holds, and JUCE's
        // getXmlValue reads the text all the same.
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
    return change (
        { { SettingsKeys::oversampling, juce::var (choice).toString() }, { SettingsKeys::oversamplingType, type } });
}

juce::Result UserSettings::setDefaultState (const juce::String& encodedState)
{
    return change ({ { SettingsKeys::defaultState, encodedState } });
}

juce::Result UserSettings::change (const Values& changes)
{
    const UserFilesLock lock;
    if (! lock.isHeld())
        return lock.getResult();

    auto values = read();
    for (const auto& [name, value] : changes)
        values[name] = value;

    const auto text = textWithinBounds (std::move (values));
    if (! text.has_value())
        return juce::Result::fail ("The settings would be too large to read back");

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory())
        return juce::Result::fail ("The settings folder cannot be made");
    return AtomicFileWriter::replace (file, *text);
}
