/*
 * Filters samples one at a time through a second-order section in direct form I, and reports its
 * magnitude response at a given frequency.
 */
#pragma once

#include "effect/dsp/DspMath.h"
#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Filter.h"

// Second-order section in direct form I.
class TwoPolesDF1 : public StageFilter<dsp::TwoPolesCoefficients<Relaxed<double>>, dsp::TwoPolesState<double>>
{
public:
    using StageFilter::StageFilter;

    // Passes this object's coefficients and its state to the plain two-pole stage; the transposed
    // subclass overrides only this method.
    double process (double x) override { return dsp::PlainStages::twoPoles (*this, state, x); }
    double getMagnitude (double f) const override { return dsp::magnitude (f, sampleRate, b0, b1, b2, a1, a2); }
};
