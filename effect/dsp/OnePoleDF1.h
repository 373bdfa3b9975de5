#pragma once

#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Filter.h"
#include "effect/dsp/OnePoleShelf.h"

// First-order section in direct form I.
class OnePoleDF1 final : public StageFilter<dsp::OnePoleCoefficients<Relaxed<double>>, dsp::OnePoleState<double>>
{
public:
    using StageFilter::StageFilter;

    double process (double x) override { return dsp::PlainStages::onePole (*this, state, x); }
    double getMagnitude (double frequency) const override;

    // Installs a design; numeratorScale adds a plain gain on top of it.
    void setCoefficients (const dsp::OnePoleCoefficients<double>& c, double numeratorScale = 1.0)
    {
        setOnePole (*this, c, numeratorScale);
    }
};
