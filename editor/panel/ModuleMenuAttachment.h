#pragma once

#include "editor/panel/ModuleControlAttachment.h"
#include "ui/MenuControl.h"

// A pop-up menu hot spot: its selected index is the value's whole part; a choice
// writes the chosen index.
class ModuleMenuAttachment : public ModuleListeningAttachment<MenuControl, MenuControl::Listener>
{
public:
    using ModuleListeningAttachment::ModuleListeningAttachment;

    void onTimer() override;

    void menuControlChanged (MenuControl* control) override;
};
