#pragma once

#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Filter.h"
#include "framework/Relaxed.h"

// Second-order section in direct form I; its coefficients are its public fields.
class TwoPolesDF1 : public Filter, public dsp::TwoPolesCoefficients<Relaxed<double>>
{
public:
    TwoPolesDF1() = default;

    // A filter on a copy of an owner's coefficients, for inspection.
    TwoPolesDF1 (const dsp::TwoPolesCoefficients<Relaxed<double>>& coefficients, double rate)
        : dsp::TwoPolesCoefficients<Relaxed<double>> (coefficients), sampleRate (rate)
    {
    }

    void reset (double newSampleRate) override
    {
        sampleRate = newSampleRate;
        state = {};
    }

    double process (double x) override { return dsp::PlainStages::twoPoles (*this, state, x); }

    double getMagnitude (double frequency) const override;

    Relaxed<double> sampleRate { 44100.0 };
    dsp::TwoPolesState<double> state {};
};
