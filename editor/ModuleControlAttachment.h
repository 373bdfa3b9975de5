#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class ModuleParam;

// Binds one panel control to one module parameter. `onTimer` pushes the parameter's
// value into the control without notifying anybody; the control's callbacks write
// the user's changes with `setValueNotifyingHost`. An attachment registers itself
// with its control when it is made and lives as long as the panel. It may outlive
// its control (panels delete their controls first) and then leaves it alone.
class ModuleControlAttachment
{
public:
    virtual ~ModuleControlAttachment() = default;

    virtual void onTimer() = 0;
    virtual juce::Component* getControlComponent() = 0;
    // The bound host parameter's index, -1 while the parameter is bound to none.
    virtual int getHostParamIndex();
    virtual int getParamIndex();

    ModuleParam* getParam() const noexcept { return param; }

    // What a user typed, read as the parameter reads a host's text (a choice's own
    // text, else its index; or a plain number with the parameter's unit optional) and
    // kept within the parameter's range; none for any other text ("abc", "", "50 dB"
    // for a value in %).
    static std::optional<double> typedValue (const juce::String& text, const ModuleParam& param);

protected:
    explicit ModuleControlAttachment (ModuleParam* paramToUse) noexcept : param (paramToUse) {}

    ModuleParam* param = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ModuleControlAttachment)
};
