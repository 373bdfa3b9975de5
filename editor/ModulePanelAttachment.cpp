/*
 * On each timer tick, shows its component exactly while the parameter's value is above 0 and hides
 * it otherwise.
 */
#include "editor/ModulePanelAttachment.h"

#include "framework/ModuleParam.h"

ModulePanelAttachment::ModulePanelAttachment (ModuleParam* paramToUse, juce::Component* panelToUse)
    : ModuleAttachmentOf (paramToUse, panelToUse)
{
}

void ModulePanelAttachment::onTimer()
{
    if (auto* p = control.getComponent(); p != nullptr && param != nullptr)
        p->setVisible (param->getValue() > 0.0);
}
