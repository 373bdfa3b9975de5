/*
 * Places an image-strip control: the constructor sizes one frame from the source's scale-1 image,
 * a hit rectangle grows the bounds to cover both frame and hit area, and painting draws the
 * reported frame at its offset within those bounds.
 */
#include "ui/IControl.h"

#include "ui/Imaged.h"
#include "ui/ImagedDrawing.h"

IControl::IControl (int x, int y, int framesInStrip, Imaged* imageSource, HelpTextVisor* helpVisor)
    : image (imageSource), frames (std::max (1, framesInStrip))
{
    visor = helpVisor;

    int width = 0, height = 0;
    if (image != nullptr)
    {
        // The first control using a source records its scale-1 size, so later controls sharing it
        // skip this fetch.
        if (! image->hasBaseSize())
        {
            const auto base = image->getImage (1.0f);
            image->setBaseSize (base.getWidth(), base.getHeight());
        }
        width = image->getBaseWidth();
        height = image->getBaseHeight();
    }

    // One frame's height: a 48x480 strip of 10 frames gives a 48x48 rectangle.
    imageRect = { x, y, width, (int) ((float) height / (float) frames) };
    hitKind = hitNone;
    hitRect = imageRect;
    controlBounds = imageRect;
    imageOffset = {};
    hitRectRelative = { 0, 0, imageRect.getWidth(), imageRect.getHeight() };
}

void IControl::setHitRectangle (const juce::Rectangle<int>& r)
{
    hitKind = hitRectangle;
    hitRect = r;

    const bool imageEmpty = imageRect.getWidth() <= 0 || imageRect.getHeight() <= 0;
    const bool rEmpty = r.getWidth() < 1 || r.getHeight() < 1;

    if (rEmpty)
        controlBounds = imageRect;
    else if (imageEmpty)
        controlBounds = r;
    else
        controlBounds = imageRect.getUnion (r);

    // Keeps the image in place when the hit area reaches above or left of it: image at (10,10) and
    // r at (0,0) give offset (10,10).
    imageOffset = imageRect.getPosition() - controlBounds.getPosition();
    updateHitRectRelative();
}

void IControl::drawImage (juce::Graphics& g)
{
    // A strip has at least one frame; a state beyond the strip shows its last frame.
    const auto frame = juce::jlimit (0, frames - 1, getFramePosition());

    if (image == nullptr)
        return;
    g.setColour (juce::Colours::white);
    drawAtLogicalSize (g, *image, imageOffset, frame, frames);
}
