#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Imaged;

// Paints one of the `frames` frames stacked in `image` (the whole image for one
// frame) with its top left at `topLeft`, at its logical size: the variant taken for
// a larger scale has proportionally more pixels for the same area. Picks the variant
// for the scale `g` draws at first; draws nothing while there is none. The image
// takes the opacity of the context's current colour, as any image drawn does.
void drawAtLogicalSize (juce::Graphics& g, Imaged& image, juce::Point<int> topLeft, int frame = 0, int frames = 1);
