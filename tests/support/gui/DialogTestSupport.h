#pragma once

// Helpers for the dialog tests: an editor that shows dialogs in its modal panel, mouse
// clicks sent straight to a button, and the light pixels of a picture.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/gui/GuiTestSupport.h"
#include "ui/ModalPanel.h"

#include <memory>

namespace tarnello::test
{
// The part of the main editor that dialogs need: a component carrying the modal
// panel over its whole area, hidden until a dialog comes.
class DialogHost : public juce::Component, public ModalEditorBase
{
public:
    explicit DialogHost (int width = 786, int height = 304)
    {
        panel = std::make_unique<ModalPanel>();
        modalPanel = panel.get();
        addChildComponent (*panel);
        setSize (width, height);
    }

    void resized() override { panel->setBounds (getLocalBounds()); }

    ModalPanel& getPanel() { return *panel; }

private:
    std::unique_ptr<ModalPanel> panel;
};

// A press and release on the button, as a user's click delivers them. The button may
// be deleted by its own click.
inline void click (juce::Button& button)
{
    const juce::Component::SafePointer<juce::Button> alive (&button);
    const auto centre = button.getLocalBounds().getCentre();
    auto& asComponent = static_cast<juce::Component&> (button); // the button keeps its handlers protected
    asComponent.mouseDown (mouseEvent (button, centre.toFloat(), {}, centre.toFloat()));
    if (alive != nullptr)
        asComponent.mouseUp (mouseEvent (button, centre.toFloat(), {}, centre.toFloat()));
}

// How many pixels of the area are light (text and marks drawn in white on the dark box).
inline int countLightPixels (const juce::Image& image, juce::Rectangle<int> area, float brightness = 0.6f)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > brightness)
                ++count;
    return count;
}
} // namespace tarnello::test
