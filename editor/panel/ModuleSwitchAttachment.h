#pragma once

#include "editor/panel/ModuleControlAttachment.h"
#include "editor/panel/SwitchControl.h"

// A vector switch: on while the value is above 0; any change of the button's state
// writes 1 or 0.
class ModuleSwitchAttachment : public ModuleListeningAttachment<SwitchControl, juce::Button::Listener>
{
public:
    using ModuleListeningAttachment::ModuleListeningAttachment;

    void onTimer() override;

    void buttonStateChanged (juce::Button* b) override;
    void buttonClicked (juce::Button* b) override;
};
