/*
 * Binds a value label both ways: the timer shows the value, and typed text that yields a number is
 * written.
 */
#include "editor/panel/ModuleLabelAttachment.h"

#include "framework/ModuleParam.h"

void ModuleLabelAttachment::onTimer()
{
    showValueIn (control.getComponent());
}

void ModuleLabelAttachment::labelTextChanged (juce::Label* l)
{
    if (param == nullptr || l == nullptr)
        return;

    if (const auto typed = takeTypedValue (*l))
        param->setValueNotifyingHost (*typed);
}
