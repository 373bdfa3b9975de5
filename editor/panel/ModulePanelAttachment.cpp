/*
 * Each tick shows the sub-panel only while its value is above 0.
 */
#include "editor/panel/ModulePanelAttachment.h"

#include "framework/ModuleParam.h"

void ModulePanelAttachment::onTimer()
{
    if (auto* p = control.getComponent(); p != nullptr && param != nullptr)
        p->setVisible (param->getValue() > 0.0);
}
