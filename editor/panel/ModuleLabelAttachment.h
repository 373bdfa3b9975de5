#pragma once

#include "editor/panel/LabelForControl.h"
#include "editor/panel/ModuleControlAttachment.h"

// A value label: shows the parameter's display text; text typed into it is read as
// a number, kept within the parameter's range and written. Text with no number in
// it changes nothing and the label shows the value again.
class ModuleLabelAttachment : public ModuleListeningAttachment<LabelForControl, juce::Label::Listener>
{
public:
    using ModuleListeningAttachment::ModuleListeningAttachment;

    void onTimer() override;

    void labelTextChanged (juce::Label* l) override;
};
