#pragma once

#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Filter.h"
#include "effect/dsp/OnePoleShelf.h"
#include "framework/Relaxed.h"

// First-order section in direct form I; its coefficients are its public fields.
class OnePoleDF1 final : public Filter, public dsp::OnePoleCoefficients<Relaxed<double>>
{
public:
    OnePoleDF1() = default;

    // A filter on a copy of an owner's coefficients, for inspection.
    OnePoleDF1 (const dsp::OnePoleCoefficients<Relaxed<double>>& coefficients, double rate)
        : dsp::OnePoleCoefficients<Relaxed<double>> (coefficients), sampleRate (rate)
    {
    }

    void reset (double newSampleRate) override
    {
        sampleRate = newSampleRate;
        state = {};
    }

    double process (double x) override { return dsp::PlainStages::onePole (*this, state, x); }

    double getMagnitude (double frequency) const override;

    // Installs a design; numeratorScale adds a plain gain on top of it.
    void setCoefficients (const dsp::OnePoleCoefficients<double>& c, double numeratorScale = 1.0)
    {
        setOnePole (*this, c, numeratorScale);
    }

    Relaxed<double> sampleRate { 44100.0 };
    dsp::OnePoleState<double> state {};
};
