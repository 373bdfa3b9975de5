#include "editor/panel/ModuleControlAttachment.h"

#include "framework/HostParameter.h"
#include "framework/ModuleParam.h"

#include <cmath>

int ModuleControlAttachment::getHostParamIndex()
{
    if (param == nullptr)
        return -1;
    auto* host = param->getHostParameter();
    return host != nullptr ? host->index : -1;
}

int ModuleControlAttachment::getParamIndex()
{
    return param != nullptr ? param->paramIndex : -1;
}

std::optional<double> ModuleControlAttachment::typedValue (const juce::String& text, const ModuleParam& param)
{
    const auto read = param.readTypedValue (text);
    if (! read.has_value())
        return std::nullopt;

    // Clamp here: a parameter whose range snaps through a function of its own is not
    // clamped by the range, and a typed 99999 must not reach the module.
    const double start = param.range.start;
    return juce::jlimit (start, juce::jmax (start, param.range.end), *read);
}

int ModuleControlAttachment::wholePartOf (double value) noexcept
{
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e9, 1.0e9, value) : 0;
}

void ModuleControlAttachment::showValueIn (juce::Label* label) const
{
    // A new text closes the label's field and throws away what is typed there: a value
    // that changes meanwhile (the field the user left a moment ago, the host) waits
    // until the field is closed.
    if (label != nullptr && param != nullptr && ! label->isBeingEdited())
        label->setText (param->getDisplayValue(), juce::dontSendNotification);
}

std::optional<double> ModuleControlAttachment::takeTypedValue (juce::Label& label) const
{
    if (param == nullptr)
        return std::nullopt;
    const auto typed = typedValue (label.getText(), *param);
    if (! typed.has_value())
        showValueIn (&label);
    return typed;
}
