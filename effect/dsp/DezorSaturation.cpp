/*
 * Readies the saturation for a sample rate: reset clears its states and calls design, which sets
 * the smoothers and both shelves and then calls driveInput to rebuild preShelfDriven.
 */
#include "effect/dsp/DezorSaturation.h"

#include "effect/dsp/DspMath.h"
#include "effect/dsp/fmath.h"

void DezorSaturation::reset (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Every state goes, so that nothing from before the reset can ring on.
    state = {};
    design (*this, sampleRate);
}

void DezorSaturation::design (dsp::SaturationSettings<Relaxed<double>>& s, double rate)
{
    s.kMemory = dsp::smoothingCoefficient (memoryHz, rate);
    s.kEnvelope = dsp::smoothingCoefficient (envelopeHz, rate);
    s.kDc = dsp::smoothingCoefficient (dcHz, rate);
    // smoothKept reads these 1 - k fractions, so they must follow each new k.
    s.keepMemory = 1.0 - s.kMemory;
    s.keepEnvelope = 1.0 - s.kEnvelope;
    s.keepDc = 1.0 - s.kDc;

    setOnePole (s.preShelf,
                designOnePoleShelf (ShelfForm::lowShelf, preShelfHz, rate, shelfGainFromDecibels (preShelfDb)),
                fmath::expd (preShelfMakeUpDb * dsp::decibelToNeper));
    setOnePole (s.postShelf,
                designOnePoleShelf (ShelfForm::lowShelf, postShelfHz, rate, shelfGainFromDecibels (postShelfDb)),
                fmath::expd (postShelfMakeUpDb * dsp::decibelToNeper));
    // The pre-shelf has just changed, so preShelfDriven must be rebuilt from it.
    driveInput (s);
}

void DezorSaturation::driveInput (dsp::SaturationSettings<Relaxed<double>>& s)
{
    const double gain = s.inputGain;
    // Only the numerator takes the gain, so the filter's output scales with it: a gain of 2
    // doubles b0 and b1.
    s.preShelfDriven.a1 = s.preShelf.a1.load();
    s.preShelfDriven.b0 = s.preShelf.b0 * gain;
    s.preShelfDriven.b1 = s.preShelf.b1 * gain;
}
