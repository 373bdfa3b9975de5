#pragma once

#include "effect/dsp/Effect.h"
#include "framework/Relaxed.h"

// A filter block. Coefficients are computed by the owners (echo line, character,
// saturation) and stored straight into the public fields; the filters only run them.
// The owners recompute coefficients on parameter threads while the audio thread runs
// the filters, so every coefficient is a Relaxed value: a relaxed atomic that costs a
// plain load on the audio thread. Filter states belong to the audio thread alone.
class Filter : public Effect
{
public:
    // Magnitude of the frequency response at a frequency in Hz.
    virtual double getMagnitude (double frequency) const = 0;
};

// A filter that runs one of the echo's stages (EchoStages.h): the stage's coefficients
// are its public fields, and the stage's state its own.
template <typename Coefficients, typename State>
class StageFilter : public Filter, public Coefficients
{
public:
    StageFilter() = default;

    // A filter on a copy of an owner's coefficients, for inspection.
    StageFilter (const Coefficients& coefficients, double rate) : Coefficients (coefficients), sampleRate (rate) {}

    void reset (double newSampleRate) override
    {
        sampleRate = newSampleRate;
        state = {};
    }

    Relaxed<double> sampleRate { 44100.0 };
    State state {};
};
