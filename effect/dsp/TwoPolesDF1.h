#pragma once

#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Filter.h"

// Second-order section in direct form I.
class TwoPolesDF1 : public StageFilter<dsp::TwoPolesCoefficients<Relaxed<double>>, dsp::TwoPolesState<double>>
{
public:
    using StageFilter::StageFilter;

    double process (double x) override { return dsp::PlainStages::twoPoles (*this, state, x); }
    double getMagnitude (double frequency) const override;
};
