#pragma once

#include "effect/dsp/EchoStages.h"
#include "effect/dsp/Effect.h"
#include "effect/dsp/OnePoleDF1.h"
#include "framework/Relaxed.h"

// The saturation stage on the write path: a soft clipper between shelves, with a
// memory, an envelope of its own output and a DC tracker. Its settings are its public
// fields: inputGain and outputGain are set by the owning character, which runs them
// inside its filters (preShelfDriven, and its own low-pass); on its own, the stage
// runs them as plain gains.
class DezorSaturation final : public Effect, public dsp::SaturationSettings<Relaxed<double>>
{
public:
    static constexpr double clipLimit = dsp::PlainStages::clipLimit, clipKnee = dsp::PlainStages::clipKnee;

    // The shelves around the clipper: a low boost before it and a low cut after it,
    // with make-up gains that leave the clean path about level.
    static constexpr double preShelfHz = 900.0, preShelfDb = 3.0, preShelfMakeUpDb = -1.5;
    static constexpr double postShelfHz = 1366.0, postShelfDb = -3.0, postShelfMakeUpDb = 1.5;

    // Cut-offs of the memory smoother, the output envelope and the DC tracker.
    static constexpr double memoryHz = 250.0, envelopeHz = 6.0, dcHz = 10.0;

    DezorSaturation() = default;

    // A saturation on a copy of an owner's settings, silent, for inspection.
    DezorSaturation (const dsp::SaturationSettings<Relaxed<double>>& settings, double rate)
        : dsp::SaturationSettings<Relaxed<double>> (settings), sampleRate (rate)
    {
    }

    void reset (double sampleRate) override;

    double process (double x) override
    {
        const double pre = dsp::PlainStages::onePole (preShelf, state.preShelf, x * inputGain);
        return dsp::PlainStages::saturator (*this, state, pre) * outputGain;
    }

    // The clip curve; it meets ±clipLimit with zero slope at ±clipKnee.
    static double clip (double z) { return dsp::PlainStages::clip (z); }

    OnePoleDF1 getPreShelf() const { return OnePoleDF1 (preShelf, sampleRate); }
    OnePoleDF1 getPostShelf() const { return OnePoleDF1 (postShelf, sampleRate); }

    // The smoothers and shelves of a saturation for a sample rate; the gains stay.
    static void design (dsp::SaturationSettings<Relaxed<double>>& settings, double sampleRate);
    // preShelfDriven from the pre-shelf and the input gain, after either changes.
    static void driveInput (dsp::SaturationSettings<Relaxed<double>>& settings);

private:
    double sampleRate = 44100.0;
    dsp::SaturationState<double> state {};
};
