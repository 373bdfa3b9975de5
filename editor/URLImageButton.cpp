/*
 * An image that opens a web address through the platform actions when pressed. It is drawn at its
 * logical size from the top-left corner, in white while hovered and in the idle colour otherwise.
 */
#include "editor/URLImageButton.h"

#include "editor/PlatformActions.h"
#include "ui/ImagedDrawing.h"

URLImageButton::URLImageButton (const juce::String& addressIn, const juce::String& imageName)
    : address (addressIn), image (std::make_unique<Imaged> (this, imageName))
{
}

URLImageButton::~URLImageButton() = default;

void URLImageButton::setIdleColour (juce::Colour colour)
{
    idleColour = colour;
    repaint();
}

void URLImageButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    repaint();
}

void URLImageButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void URLImageButton::mouseDown (const juce::MouseEvent&)
{
    // Opens on press rather than on release.
    PlatformActions::get().openWebAddress (juce::URL (address));
}

void URLImageButton::paint (juce::Graphics& g)
{
    g.setColour (hovered ? juce::Colours::white : idleColour);
    drawAtLogicalSize (g, *image, {});
}
