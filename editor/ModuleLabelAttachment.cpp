/*
 * Keeps a text label and one module parameter in step. The timer writes the parameter's display
 * text into the label. Typed text that reads as a value is limited to the range and written to the
 * parameter; other text is replaced by the current display text.
 */
#include "editor/ModuleLabelAttachment.h"

#include "framework/ModuleParam.h"

ModuleLabelAttachment::ModuleLabelAttachment (ModuleParam* paramToUse, LabelForControl* control)
    : ModuleControlAttachment (paramToUse),
      label (control)
{
    if (control != nullptr)
        control->addListener (this);
}

ModuleLabelAttachment::~ModuleLabelAttachment()
{
    // The label may already be gone, since panels delete their controls first, so only a live
    // label is unregistered.
    if (auto* l = label.getComponent())
        l->removeListener (this);
}

void ModuleLabelAttachment::onTimer()
{
    if (auto* l = label.getComponent(); l != nullptr && param != nullptr)
        l->setText (param->getDisplayValue(), juce::dontSendNotification);
}

juce::Component* ModuleLabelAttachment::getControlComponent()
{
    return label.getComponent();
}

void ModuleLabelAttachment::labelTextChanged (juce::Label* l)
{
    if (param == nullptr || l == nullptr)
        return;

    if (const auto typed = typedValue (l->getText(), *param))
        param->setValueNotifyingHost (*typed);
    else
        l->setText (param->getDisplayValue(), juce::dontSendNotification);
}
