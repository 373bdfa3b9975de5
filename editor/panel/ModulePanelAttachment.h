#pragma once

#include "editor/panel/ModuleControlAttachment.h"

// A sub-panel shown while its parameter's value is above 0 and hidden otherwise.
class ModulePanelAttachment : public ModuleAttachmentOf<juce::Component>
{
public:
    using ModuleAttachmentOf::ModuleAttachmentOf;

    void onTimer() override;
};
