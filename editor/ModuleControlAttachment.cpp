#include "editor/ModuleControlAttachment.h"

#include "framework/HostParameter.h"
#include "framework/ModuleIntParam.h"
#include "framework/ModuleParam.h"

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
    // Typing back the text a control shows gives that value, even where the text is a
    // number the host would take as an index.
    if (auto* choice = dynamic_cast<const ModuleEnumParam*> (&param))
        if (const int shown = choice->choices.indexOf (text.trim()); shown >= 0)
            return (double) shown;

    const auto read = param.readTypedValue (text);
    if (! read.has_value())
        return std::nullopt;

    // Clamp here: a parameter whose range snaps through a function of its own is not
    // clamped by the range, and a typed 99999 must not reach the module.
    const double start = param.range.start;
    return juce::jlimit (start, juce::jmax (start, param.range.end), *read);
}
