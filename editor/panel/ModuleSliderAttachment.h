#pragma once

#include "editor/panel/LabelForControl.h"
#include "editor/panel/ModuleControlAttachment.h"
#include "ui/LabeledSlider.h"

// A knob and its floating value label (may be null). Dragging opens and closes one
// host gesture, whose end records an undo point; every move writes the value and
// shows it in the floating label. Text typed into the label is read as the parameter
// reads a host's text, kept within the parameter's range, and moves the knob; text
// that names no value is ignored.
class ModuleSliderAttachment : public ModuleListeningAttachment<LabeledSlider, juce::Slider::Listener>,
                               public juce::Label::Listener
{
public:
    ModuleSliderAttachment (ModuleParam* param, LabeledSlider* slider, LabelForControl* floatingLabel);
    ~ModuleSliderAttachment() override;

    void onTimer() override;

    void sliderValueChanged (juce::Slider* s) override;
    void labelTextChanged (juce::Label* l) override;
    void sliderDragStarted (juce::Slider* s) override;
    void sliderDragEnded (juce::Slider* s) override;

    LabeledSlider* getSlider() const noexcept { return control.getComponent(); }
    LabelForControl* getFloatingLabel() const noexcept { return label.getComponent(); }

private:
    juce::Component::SafePointer<LabelForControl> label;
};
