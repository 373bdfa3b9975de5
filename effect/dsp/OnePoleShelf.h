#pragma once

// The one-pole shelf design: first-order shelving coefficients from a corner
// frequency, the sample rate and a linear gain.

#include "effect/dsp/EchoStages.h"
#include "framework/Relaxed.h"

enum class ShelfForm
{
    highShelf, // unity at 0 Hz, tends to the gain toward half the sample rate
    lowShelf   // the gain at 0 Hz, tends to unity toward half the sample rate
};

// One-pole shelf from a corner frequency (Hz), the sample rate and a linear gain.
// A gain of exactly 1, or one that gives no usable design, yields a pass-through.
dsp::OnePoleCoefficients<double> designOnePoleShelf (ShelfForm form, double cornerHz, double sampleRate, double gain);

// The shelves' decibel convention: the tiny offset keeps a 0 dB shelf off the
// degenerate gain of exactly 1.
double shelfGainFromDecibels (double decibels);

// Installs a design where the audio thread reads it; numeratorScale adds a plain
// gain on top of it.
inline void setOnePole (dsp::OnePoleCoefficients<Relaxed<double>>& to, const dsp::OnePoleCoefficients<double>& design,
                        double numeratorScale = 1.0)
{
    to.a1 = design.a1;
    to.b0 = design.b0 * numeratorScale;
    to.b1 = design.b1 * numeratorScale;
}
