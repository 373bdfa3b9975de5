/*
 * Each press of an image push button steps a parameter by the button's increment, clamped to the
 * range or wrapped round it. The timer tick does nothing, since the button shows no value.
 */
#include "editor/panel/ModuleIContactAttachment.h"

#include "framework/ModuleParam.h"

#include <cmath>

void ModuleIContactAttachment::onTimer() {}

double ModuleIContactAttachment::steppedValue (double value, double increment, bool limited, double start, double end)
{
    if (limited)
    {
        const double r = value + increment;
        if (r < start)
            return start;
        return juce::jmin (end, r);
    }

    // A range with no extent (or a broken one) has nowhere to wrap to.
    const double s = end - start;
    if (! (s > 0.0) || ! std::isfinite (s) || ! std::isfinite (value) || ! std::isfinite (increment))
        return start;

    // This folds the value's offset into 0..s even when the value lies outside the range. fmod
    // keeps the step's sign with a size under s, so one add or subtract brings t back. Start 0,
    // end 4, value 3, step 2 gives 1.
    const double rel = (value - start) - std::floor ((value - start) / s) * s;
    double t = rel + std::fmod (increment, s);
    if (t < 0.0)
        t += s;
    else if (t > s)
        t -= s;
    return start + t;
}

void ModuleIContactAttachment::ISwitchChanged (ISwitchControl*)
{
    auto* c = control.getComponent();
    if (param == nullptr || c == nullptr)
        return;

    param->setValueNotifyingHost (
        steppedValue (param->getValue(), c->increment, c->limited, param->range.start, param->range.end));
}
