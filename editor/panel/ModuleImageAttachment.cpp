/*
 * Turns a parameter's value into the 0..1 place that picks a film-strip frame, refreshed on each
 * timer tick.
 */
#include "editor/panel/ModuleImageAttachment.h"

#include "framework/ModuleParam.h"

#include <cmath>

float ModuleImageAttachment::normalizedFor (double value, double start, double end, double skew)
{
    const double extent = end - start;
    if (! (extent > 0.0) || ! std::isfinite (extent))
        return 0.0f;

    // jlimit lets a NaN value through, which the next check catches. Start 0, end 10, value 4 and
    // skew 2 give 0.4, then 0.16.
    double n = juce::jlimit (0.0, 1.0, (value - start) / extent);
    if (std::isnan (n))
        return 0.0f;
    if (skew != 1.0 && skew > 0.0)
        n = std::pow (n, skew);
    return (float) n;
}

void ModuleImageAttachment::onTimer()
{
    auto* c = control.getComponent();
    if (c == nullptr || param == nullptr)
        return;

    c->setNormalized (normalizedFor (param->getValue(), param->range.start, param->range.end, param->range.skew));
}
