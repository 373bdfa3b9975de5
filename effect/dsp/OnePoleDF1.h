#pragma once

#include "effect/dsp/DspMath.h"
#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Filter.h"
#include "effect/dsp/OnePoleShelf.h"

// First-order section in direct form I.
class OnePoleDF1 final : public StageFilter<dsp::OnePoleCoefficients<Relaxed<double>>, dsp::OnePoleState<double>>
{
public:
    using StageFilter::StageFilter;

    double process (double x) override { return dsp::PlainStages::onePole (*this, state, x); }
    double getMagnitude (double f) const override { return dsp::magnitude (f, sampleRate, b0, b1, 0.0, a1, 0.0); }

    // Installs a design; numeratorScale adds a plain gain on top of it.
    void setCoefficients (const dsp::OnePoleCoefficients<double>& c, double numeratorScale = 1.0)
    {
        setOnePole (*this, c, numeratorScale);
    }
};
