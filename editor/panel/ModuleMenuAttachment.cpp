/*
 * Each tick sets a menu hot spot's selected index to the value's whole part; a choice writes that
 * index as the value.
 */
#include "editor/panel/ModuleMenuAttachment.h"

#include "framework/ModuleParam.h"

void ModuleMenuAttachment::onTimer()
{
    if (auto* c = control.getComponent(); c != nullptr && param != nullptr)
        c->setSelectedIndex (wholePartOf (param->getValue()));
}

void ModuleMenuAttachment::menuControlChanged (MenuControl* c)
{
    if (param != nullptr && c != nullptr)
        param->setValueNotifyingHost ((double) c->getSelectedIndex());
}
