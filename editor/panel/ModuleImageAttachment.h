#pragma once

#include "editor/panel/ImageControl.h"
#include "editor/panel/ModuleControlAttachment.h"

// A film-strip display bound to a parameter: shows the frame of the value's place
// in its range. The only attachment that accepts no parameter; it then shows nothing
// new and both index queries answer -1.
class ModuleImageAttachment : public ModuleAttachmentOf<ImageControl>
{
public:
    using ModuleAttachmentOf::ModuleAttachmentOf;

    void onTimer() override;

    // The value's place in start..end (raised to `skew` when that is not 1), within
    // 0..1; 0 for an empty range.
    static float normalizedFor (double value, double start, double end, double skew);
};
