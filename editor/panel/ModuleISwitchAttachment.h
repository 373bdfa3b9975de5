#pragma once

#include "editor/panel/ModuleControlAttachment.h"
#include "ui/ISwitchControl.h"

// A multi-state image switch: its state is the value's whole part; a click writes
// the new state.
class ModuleISwitchAttachment : public ModuleListeningAttachment<ISwitchControl, ISwitchControl::Listener>
{
public:
    using ModuleListeningAttachment::ModuleListeningAttachment;

    void onTimer() override;

    void ISwitchChanged (ISwitchControl* control) override;
};
