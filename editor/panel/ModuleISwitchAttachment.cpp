/*
 * Keeps a multi-state image switch in step with its parameter: the timer sets the state from the
 * value, and a click writes the state back.
 */
#include "editor/panel/ModuleISwitchAttachment.h"

#include "framework/ModuleParam.h"

void ModuleISwitchAttachment::onTimer()
{
    auto* c = control.getComponent();
    if (c == nullptr || param == nullptr)
        return;

    // The switch keeps the state within its count.
    c->setState (wholePartOf (param->getValue()));
    c->repaint();
}

void ModuleISwitchAttachment::ISwitchChanged (ISwitchControl* c)
{
    if (param != nullptr && c != nullptr)
        param->setValueNotifyingHost ((double) c->getState());
}
