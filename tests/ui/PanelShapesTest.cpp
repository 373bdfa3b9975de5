// Panel decorations and layout rectangles: stringToRect, PanelControl and RectShapeDrawer.

#include <gtest/gtest.h>

#include "tests/support/gui/GuiTestSupport.h"
#include "ui/PanelControl.h"
#include "ui/RectShapeDrawer.h"
#include "ui/StringToRect.h"

using namespace tarnello::test;
using R = juce::Rectangle<int>;

namespace
{
// Renders the drawer into a new ARGB image so the tests can read back single pixels; the `true`
// clears it first, so any alpha above zero came from draw. The default 60 by 40 size leaves a
// margin around the 40 by 20 test rectangles placed at (10, 10).
juce::Image drawShape (RectShapeDrawer& shape, int w = 60, int h = 40)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    shape.draw (g);
    return image;
}

// Scans rows and columns and stops at the first pixel whose alpha is not zero; an image with no
// pixels counts as transparent.
bool allTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}
} // namespace

// Each text goes through stringToRect and must give x, y, width and height in that order. Tokens
// split on commas, and each is read as a leading integer with blanks and a sign allowed:
// "12px,3.9,0x10,1e3" stops at the first non-digit of each token and gives 12, 3, 0, 1. Missing
// tokens give 0, tokens after the fourth are ignored, and text with no digits gives 0. Values
// beyond the limit saturate to plus or minus rectangleCoordinateLimit instead of wrapping.
TEST (StringToRect, ReadsFourNumbersAsTheCLibraryWouldWithoutOverflow)
{
    constexpr int limit = rectangleCoordinateLimit;
    struct Case
    {
        const char* text;
        R expected;
    };
    const Case cases[] = {
        { "10,20,30,40", { 10, 20, 30, 40 } },
        { "10,20,30", { 10, 20, 30, 0 } },
        { " 10 ,\t20, 30 , 40 ", { 10, 20, 30, 40 } },
        { "-5,+6,7,8", { -5, 6, 7, 8 } },
        { "12px,3.9,0x10,1e3", { 12, 3, 0, 1 } },
        { "abc,def", {} },
        { "", {} },
        { "1,2,3,4,5", { 1, 2, 3, 4 } },
        { "\"5,6\",7,8,9", { 0, 7, 8, 9 } }, // a quoted token is one token, and its quote is no digit
        { "99999999999999999999,-99999999999999999999,2147483648,-2147483649", { limit, -limit, limit, -limit } },
        { "1000000001,0,0,0", { limit, 0, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stringToRect (c.text), c.expected) << c.text;

    // Saturated numbers still leave room for a coordinate plus a size.
    const auto big = stringToRect ("99999999999,0,99999999999,10");
    // Both x and width saturate here, so a right edge beyond x shows that x plus width does not
    // wrap past the int range.
    EXPECT_GT (big.getRight(), big.getX());
}

// Fill colour, gradient and border are left at their defaults, so a corner size alone draws
// nothing.
TEST (RectShapeDrawer, WithNeitherFillNorBorderPaintsNothing)
{
    RectShapeDrawer shape;
    shape.rectangle = { 5, 5, 40, 20 };
    shape.cornerSize = 4;
    EXPECT_TRUE (allTransparent (drawShape (shape)));
}

TEST (RectShapeDrawer, FillsWithItsColourOrGradientAndOutlinesWithItsBorder)
{
    RectShapeDrawer filled;
    filled.rectangle = { 10, 10, 40, 20 };
    filled.useFillColour = true;
    filled.fillColour = juce::Colours::red;
    filled.useGradient = true; // the plain colour wins
    filled.gradient = juce::ColourGradient (juce::Colours::blue, 10, 0, juce::Colours::green, 50, 0, false);
    auto image = drawShape (filled);
    // (49, 29) is the last pixel inside, since 10 + 40 - 1 = 49 and 10 + 20 - 1 = 29; the two
    // pixels checked next sit one step outside, to the left and to the right.
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (juce::Colours::red)); // square corner
    EXPECT_EQ (image.getPixelAt (49, 29), juce::Colour (juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (9, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 10).getAlpha(), 0);

    // With the plain colour off, the gradient is used. It runs horizontally from blue at x 10 to
    // green at x 50, so pixel 11 sits near the blue end and pixel 48 near the green end.
    filled.useFillColour = false;
    image = drawShape (filled);
    EXPECT_GT (image.getPixelAt (11, 20).getBlue(), 200);
    EXPECT_GT (image.getPixelAt (48, 20).getGreen(), 100);

    // A 2-pixel border is drawn inside the rectangle's edge: columns 10 and 11 are painted and
    // column 12 is not. With no fill, the middle at (30, 20) stays empty.
    RectShapeDrawer bordered;
    bordered.rectangle = { 10, 10, 40, 20 };
    bordered.borderWidth = 2;
    bordered.borderColour = juce::Colours::white;
    image = drawShape (bordered);
    EXPECT_EQ (image.getPixelAt (10, 20), juce::Colour (juce::Colours::white));
    EXPECT_EQ (image.getPixelAt (11, 20), juce::Colour (juce::Colours::white));
    EXPECT_EQ (image.getPixelAt (12, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (30, 20).getAlpha(), 0);
}

// A corner size of 8 cuts the curve away from the corner pixel (10, 10), while the middle keeps
// the plain fill.
TEST (RectShapeDrawer, RoundedCornersLeaveTheCornerPixelsOut)
{
    RectShapeDrawer rounded;
    rounded.rectangle = { 10, 10, 40, 20 };
    rounded.useFillColour = true;
    rounded.fillColour = juce::Colours::red;
    rounded.cornerSize = 8;
    auto image = drawShape (rounded);
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (30, 20), juce::Colour (juce::Colours::red));

    // Border only: the middle stays empty and the top edge at y 10 is painted.
    rounded.useFillColour = false;
    rounded.borderWidth = 1;
    rounded.borderColour = juce::Colours::white;
    image = drawShape (rounded);
    EXPECT_EQ (image.getPixelAt (30, 20).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (30, 10).getAlpha(), 100);
}

// setControlBounds only stores the rectangle; applyControlBounds is what moves the component
// there. The snapshot is read in the panel's own coordinates, so (0, 10) and (29, 19) lie on the
// one-pixel edge of the 30 by 20 panel, and (15, 10) lies inside the fill.
TEST (PanelControl, FillsItselfAndDrawsAOnePixelBorder)
{
    PanelControl panel;
    panel.setControlBounds ({ 4, 4, 30, 20 });
    panel.fillColour = juce::Colour (0xFF303030);
    panel.borderColour = juce::Colour (0xFFAA0000);
    panel.applyControlBounds();
    EXPECT_EQ (panel.getBounds(), R (4, 4, 30, 20));

    const auto image = snapshot (panel, 1.0f, "ui", "panel-control");
    EXPECT_EQ (image.getPixelAt (0, 10), juce::Colour (0xFFAA0000));
    EXPECT_EQ (image.getPixelAt (29, 19), juce::Colour (0xFFAA0000));
    EXPECT_EQ (image.getPixelAt (15, 10), juce::Colour (0xFF303030));

    // A panel that is never configured keeps these default fill and border colours.
    const PanelControl defaults;
    EXPECT_EQ (defaults.fillColour, juce::Colour (0xFF212121));
    EXPECT_EQ (defaults.borderColour, juce::Colour (0xFF121212));
}
