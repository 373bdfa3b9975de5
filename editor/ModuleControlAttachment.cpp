#include "editor/ModuleControlAttachment.h"

#include "framework/HostParameter.h"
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
    const auto read = param.readTypedValue (text);
    if (! read.has_value())
        return std::nullopt;

    // Clamp here: a parameter whose range snaps through a function of its own is not
    // clamped by the range, and a typed 99999 must not reach the module.
    const double start = param.range.start;
    return juce::jlimit (start, juce::jmax (start, param.range.end), *read);
}
