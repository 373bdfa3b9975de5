#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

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

    // The whole part of the value, as a state or an item index: 0 for a value that is no
    // number, and never beyond what an int holds.
    static int wholePartOf (double value) noexcept;
    // Shows the parameter's display text in `label` (when both are there), telling nobody.
    void showValueIn (juce::Label* label) const;
    // The value typed into `label`, or none; for text that names no value the label shows
    // the parameter's value again.
    std::optional<double> takeTypedValue (juce::Label& label) const;

    // Registers `listener` with `control`, or withdraws it: controls of ours take one
    // listener, JUCE's any number. A null control takes none.
    template <typename Control, typename Listener>
    static void setListening (Control* control, Listener* listener, bool listening)
    {
        if (control == nullptr)
            return;
        if constexpr (takesManyListeners<Control, Listener> (0))
            listening ? control->addListener (listener) : control->removeListener (listener);
        else
            control->setListener (listening ? listener : nullptr);
    }

    ModuleParam* param = nullptr;

private:
    template <typename Control, typename Listener>
    static constexpr auto takesManyListeners (int)
        -> decltype (std::declval<Control&>().addListener (std::declval<Listener*>()), bool())
    {
        return true;
    }
    template <typename Control, typename Listener>
    static constexpr bool takesManyListeners (long)
    {
        return false;
    }

    JUCE_DECLARE_NON_COPYABLE (ModuleControlAttachment)
};

// An attachment's control, held safely since panels delete their controls first.
template <typename ControlType>
class ModuleAttachmentOf : public ModuleControlAttachment
{
public:
    ModuleAttachmentOf (ModuleParam* paramToUse, ControlType* controlToUse) noexcept
        : ModuleControlAttachment (paramToUse), control (controlToUse)
    {
    }

    juce::Component* getControlComponent() override { return control.getComponent(); }

protected:
    juce::Component::SafePointer<ControlType> control;
};

// An attachment that listens to its control from its making to its end (while the
// control is still there).
template <typename ControlType, typename ListenerType>
class ModuleListeningAttachment : public ModuleAttachmentOf<ControlType>, public ListenerType
{
public:
    ModuleListeningAttachment (ModuleParam* paramToUse, ControlType* controlToUse)
        : ModuleAttachmentOf<ControlType> (paramToUse, controlToUse)
    {
        this->setListening (controlToUse, static_cast<ListenerType*> (this), true);
    }

    ~ModuleListeningAttachment() override
    {
        this->setListening (this->control.getComponent(), static_cast<ListenerType*> (this), false);
    }
};
