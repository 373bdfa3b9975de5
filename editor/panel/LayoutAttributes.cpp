/*
 * Reads one layout element's attributes as text and converts them. A direct read looks on the
 * element alone; an inherited read looks on the element, then its prop set, with the caller's
 * default last. Each lookup, hit or miss, is first reported to the optional observer, and values
 * that are not strings count as absent. Also splits comma lists into numbers and parses layout
 * documents into trees.
 */
#include "editor/panel/LayoutAttributes.h"

#include "framework/PlainXml.h"
#include "ui/StringToRect.h"

#include <cstring>

LayoutAttributes::LayoutAttributes (const juce::ValueTree& e, const juce::ValueTree& p, const LayoutReadObserver* o)
    : element (e), props (p), observer (o)
{
}

const juce::var* LayoutAttributes::findDirect (const juce::Identifier& name) const
{
    // Both the observer pointer and the function it holds may be empty, so each is checked.
    if (observer != nullptr && *observer)
        (*observer) (element, name);
    const auto* value = element.getPropertyPointer (name);
    // A parsed document only holds text; anything else is not a layout value.
    return value != nullptr && value->isString() ? value : nullptr;
}

const juce::var* LayoutAttributes::findInherited (const juce::Identifier& name) const
{
    if (const auto* own = findDirect (name))
        return own;
    // The prop set is consulted, and reported to the observer, only when the element lacks the
    // name and a prop set exists.
    if (! props.isValid())
        return nullptr;
    if (observer != nullptr && *observer)
        (*observer) (props, name);
    const auto* fromSet = props.getPropertyPointer (name);
    return fromSet != nullptr && fromSet->isString() ? fromSet : nullptr;
}

bool LayoutAttributes::has (const juce::Identifier& name) const
{
    return findDirect (name) != nullptr;
}
bool LayoutAttributes::hasInherited (const juce::Identifier& name) const
{
    return findInherited (name) != nullptr;
}

int LayoutAttributes::toInteger (const juce::String& t)
{
    // Through juce::var only the leading integer of the text counts: "12px" gives 12 and "abc"
    // gives 0.
    return juce::var (t).operator int();
}
double LayoutAttributes::toReal (const juce::String& t)
{
    return juce::var (t).operator double();
}
bool LayoutAttributes::toBoolean (const juce::String& t)
{
    return juce::var (t).operator bool();
}
juce::Colour LayoutAttributes::toColour (const juce::String& t)
{
    // Digits are read as AARRGGBB with non-hex characters skipped: "ff336699" is opaque, while
    // "336699" gives alpha 0 and so a transparent colour.
    return juce::Colour (static_cast<juce::uint32> (t.getHexValue32()));
}

juce::String LayoutAttributes::text (const juce::Identifier& name, const juce::String& fallback) const
{
    const auto* v = findDirect (name);
    // An attribute that is present with empty text still wins over the fallback.
    return v != nullptr ? v->toString() : fallback;
}

int LayoutAttributes::integer (const juce::Identifier& name, int fallback) const
{
    const auto* v = findDirect (name);
    // A present attribute that holds no number gives 0, not the fallback.
    return v != nullptr ? toInteger (v->toString()) : fallback;
}

double LayoutAttributes::real (const juce::Identifier& name, double fallback) const
{
    const auto* v = findDirect (name);
    return v != nullptr ? toReal (v->toString()) : fallback;
}

bool LayoutAttributes::boolean (const juce::Identifier& name, bool fallback) const
{
    const auto* v = findDirect (name);
    return v != nullptr ? toBoolean (v->toString()) : fallback;
}

juce::Colour LayoutAttributes::colour (const juce::Identifier& name, juce::Colour fallback) const
{
    const auto* v = findDirect (name);
    return v != nullptr ? toColour (v->toString()) : fallback;
}

juce::Rectangle<int> LayoutAttributes::rectangle (const juce::Identifier& name) const
{
    const auto* v = findDirect (name);
    // No fallback is offered: a missing attribute gives an empty rectangle at the origin.
    return v != nullptr ? stringToRect (v->toString()) : juce::Rectangle<int>();
}

juce::String LayoutAttributes::inheritedText (const juce::Identifier& name, const juce::String& fallback) const
{
    const auto* v = findInherited (name);
    return v != nullptr ? v->toString() : fallback;
}

int LayoutAttributes::inheritedInteger (const juce::Identifier& name, int fallback) const
{
    const auto* v = findInherited (name);
    return v != nullptr ? toInteger (v->toString()) : fallback;
}

double LayoutAttributes::inheritedReal (const juce::Identifier& name, double fallback) const
{
    const auto* v = findInherited (name);
    return v != nullptr ? toReal (v->toString()) : fallback;
}

bool LayoutAttributes::inheritedBoolean (const juce::Identifier& name, bool fallback) const
{
    const auto* v = findInherited (name);
    return v != nullptr ? toBoolean (v->toString()) : fallback;
}

juce::Colour LayoutAttributes::inheritedColour (const juce::Identifier& name, juce::Colour fallback) const
{
    const auto* v = findInherited (name);
    return v != nullptr ? toColour (v->toString()) : fallback;
}

juce::Array<double> stringToDoubleArray (const juce::String& text)
{
    juce::Array<double> values;
    if (text.isEmpty())
        return values;
    juce::StringArray tokens;
    // Commas inside double quotes do not split: "1, 2.5,x" gives 1, 2.5 and 0.
    tokens.addTokens (text, ",", "\"");
    for (const auto& token : tokens)
        values.add (token.getDoubleValue());
    return values;
}

juce::ValueTree parseLayoutDocument (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    // The length is that of the UTF-8 form up to its first null byte.
    return parseLayoutDocument (utf8, std::strlen (utf8));
}

juce::ValueTree parseLayoutDocument (const void* data, std::size_t numBytes)
{
    const auto xml = PlainXml::parse (data, numBytes, PlainXml::Source::layoutDocument);
    // A document cut short or refused builds an empty panel: half a layout is worse.
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}
