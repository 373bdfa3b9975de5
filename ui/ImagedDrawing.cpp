/*
 * Draws one frame of a vertical strip at logical size, dividing the chosen variant's pixel size by
 * its scale.
 */
#include "ui/ImagedDrawing.h"

#include "ui/Imaged.h"

void drawAtLogicalSize (juce::Graphics& g, Imaged& image, juce::Point<int> topLeft, int frame, int frames)
{
    image.refreshImageAndScale (g);
    const auto& picture = image.getImage();
    if (! picture.isValid())
        return;

    frames = std::max (1, frames);
    frame = juce::jlimit (0, frames - 1, frame);
    const int w = picture.getWidth();
    const int fh = picture.getHeight() / frames;
    // An x2 strip 96x960 of 10 frames gives 96-pixel frames drawn as 48x48.
    const float inverseScale = 1.0f / (float) std::max (1, image.getScale());
    g.drawImage (picture, topLeft.x, topLeft.y, (int) ((float) w * inverseScale), (int) ((float) fh * inverseScale), 0,
                 frame * fh, w, fh, false);
}
