// Reading a layout element's attributes: text conversions, defaults for absent
// attributes, and the element's own value winning over its prop set's.

#include "editor/panel/LayoutAttributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Builds a tree of the given type with each attribute as a string property; "control" stands for a
// layout element, and the inheritance tests pass "prop" to build a prop set.
juce::ValueTree element (std::initializer_list<std::pair<const char*, const char*>> attributes,
                         const char* type = "control")
{
    juce::ValueTree tree (type);
    for (const auto& [name, value] : attributes)
        tree.setProperty (name, value, nullptr);
    return tree;
}

// One text, and what it should read as an integer, a real and a boolean.
struct Conversion
{
    const char* text;
    int integer;
    double real;
    bool boolean;
};
} // namespace

TEST (LayoutAttributes, ConvertsTextAsTheFrameworkDoes)
{
    // Leading spaces are skipped and text after a number is ignored ("  7px" gives 7). Integer
    // reads stop at the point, so "-3.75" gives -3 and "2.5e1" gives 2 while its real is 25.
    // Booleans are true for a nonzero number, or for "true" and "yes" in any case with spaces
    // around; otherwise false.
    const std::vector<Conversion> cases {
        { "12", 12, 12.0, true }, { "  7px", 7, 7.0, true },  { "-3.75", -3, -3.75, true }, { "0", 0, 0.0, false },
        { "abc", 0, 0.0, false }, { "", 0, 0.0, false },      { "true", 0, 0.0, true },     { " YES ", 0, 0.0, true },
        { "no", 0, 0.0, false },  { "false", 0, 0.0, false }, { "2.5e1", 2, 25.0, true },
    };
    for (const auto& c : cases)
    {
        // An empty tree stands for no prop set.
        const LayoutAttributes a (element ({ { "v", c.text } }), {});
        EXPECT_EQ (a.integer ("v"), c.integer) << c.text;
        EXPECT_DOUBLE_EQ (a.real ("v"), c.real) << c.text;
        EXPECT_EQ (a.boolean ("v"), c.boolean) << c.text;
    }
}

TEST (LayoutAttributes, ColoursAreEightDigitArgbAndSixDigitsReadTransparent)
{
    // Eight hex digits read as alpha, then red, green and blue.
    const std::vector<std::pair<const char*, juce::uint32>> cases {
        { "ff777777", 0xff777777 },  { "FF00ff80", 0xff00ff80 },
        { "99000000", 0x99000000 },  { "777777", 0x00777777 }, // no alpha digits: transparent
        { "#ff102030", 0xff102030 },                           // non-hex characters are skipped
        { "", 0x00000000 },
    };
    for (const auto& [text, argb] : cases)
    {
        const LayoutAttributes a (element ({ { "c", text } }), {});
        // A present but empty value does not fall back to the default passed here; only an absent
        // attribute does, as the next test shows.
        EXPECT_EQ (a.colour ("c", juce::Colour (0xff123456)).getARGB(), argb) << text;
    }
}

TEST (LayoutAttributes, AbsentAttributesTakeTheDefaultAndEmptyConversions)
{
    const LayoutAttributes a (element ({}), {});
    EXPECT_FALSE (a.has ("x"));
    EXPECT_EQ (a.integer ("x"), 0);
    EXPECT_EQ (a.integer ("frames", 1), 1);
    EXPECT_DOUBLE_EQ (a.real ("speed", 1.0), 1.0);
    EXPECT_TRUE (a.boolean ("limited", true));
    EXPECT_EQ (a.text ("help"), juce::String());
    // An absent rectangle is an empty one at the origin.
    EXPECT_EQ (a.rectangle ("bounds"), juce::Rectangle<int>());
    EXPECT_EQ (a.colour ("thumbOnColor", juce::Colour (0xffdcb98b)), juce::Colour (0xffdcb98b));
}

TEST (LayoutAttributes, RectanglesReadFourNumbersWithMissingOnesZero)
{
    // Four comma-separated numbers read as x, y, width and height; missing ones and ones that are
    // not numbers read as 0.
    const std::vector<std::pair<const char*, juce::Rectangle<int>>> cases {
        { "10, 20, 30, 40", { 10, 20, 30, 40 } },
        { "-1,4,40,14", { -1, 4, 40, 14 } },
        { "5,6", { 5, 6, 0, 0 } },
        { "a,b,c,d", {} },
    };
    for (const auto& [text, rect] : cases)
        EXPECT_EQ (LayoutAttributes (element ({ { "bounds", text } }), {}).rectangle ("bounds"), rect) << text;
}

TEST (LayoutAttributes, InheritedReadsPreferTheElementThenThePropSetThenTheDefault)
{
    const auto props = element ({ { "image", "panels/knob.dovi" }, { "frames", "65" }, { "speed", "2" } }, "prop");
    // The prop set is passed in directly, so the element's "prop" attribute plays no part in these
    // reads.
    const LayoutAttributes a (element ({ { "frames", "10" }, { "prop", "knobs" } }), props);

    EXPECT_EQ (a.inheritedInteger ("frames", 1), 10);          // the element wins
    EXPECT_EQ (a.inheritedText ("image"), "panels/knob.dovi"); // from the set
    EXPECT_DOUBLE_EQ (a.inheritedReal ("speed", 1.0), 2.0);
    EXPECT_TRUE (a.inheritedBoolean ("limited", true)); // neither: default
    EXPECT_TRUE (a.hasInherited ("image"));
    EXPECT_FALSE (a.has ("image")); // direct reads ignore the set
    EXPECT_EQ (a.text ("image"), juce::String());
}

TEST (LayoutAttributes, NonTextValuesAreNotLayoutValues)
{
    // A number stored as a number, not as text, counts as absent and takes the default.
    juce::ValueTree e ("control");
    e.setProperty ("frames", 12, nullptr);
    const LayoutAttributes a (e, {});
    EXPECT_FALSE (a.has ("frames"));
    EXPECT_EQ (a.integer ("frames", 1), 1);
}

TEST (LayoutAttributes, TheObserverHearsEveryLookupOnTheTreeItWasMadeOn)
{
    const auto props = element ({ { "image", "a" } }, "prop");
    const auto own = element ({ { "prop", "p" } });
    std::vector<std::pair<juce::ValueTree, juce::String>> seen;
    const LayoutReadObserver observer = [&] (const juce::ValueTree& t, const juce::Identifier& n) {
        seen.push_back ({ t, n.toString() });
    };
    const LayoutAttributes a (own, props, &observer);
    // inheritedText looks first at the element and, finding nothing there, then at the prop set:
    // two lookups. The direct read of "x" adds a third, on the element alone.
    a.inheritedText ("image");
    a.text ("x");
    ASSERT_EQ (seen.size(), 3u);
    EXPECT_EQ (seen[0].first, own);
    EXPECT_EQ (seen[1].first, props);
    EXPECT_EQ (seen[1].second, "image");
    EXPECT_EQ (seen[2].second, "x");
}

TEST (LayoutAttributes, SnapListsReadEachTokenAsANumber)
{
    // Tokens are split at commas and each is read as a number; a token that is not a number reads
    // as 0, and empty input gives an empty list.
    const std::vector<std::pair<const char*, std::vector<double>>> cases {
        { "", {} },
        { "0.5", { 0.5 } },
        { "0, 0.25, 1", { 0.0, 0.25, 1.0 } },
        { "1,2.5,x", { 1.0, 2.5, 0.0 } },
        { "\"3,4\",5", { 0.0, 5.0 } }, // a quoted token keeps its comma and its quotes, so holds no number
    };
    for (const auto& [text, expected] : cases)
    {
        const auto got = stringToDoubleArray (text);
        ASSERT_EQ ((size_t) got.size(), expected.size()) << text;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_DOUBLE_EQ (got[(int) i], expected[i]) << text;
    }
}
