/*
 * Computes the echo character's filter coefficients and gains from low cut, tone, saturation and
 * drive, and stores them in settings for the processing stages. reset stores the sample rate and
 * designs the saturation. It also clears filter and saturation state but keeps the tone gain's
 * smoothed value. set reads the low-cut q and five tone values from breakpoint tables. From them
 * it designs a high-pass low cut, matched second-order low-pass and peaking filters, and two
 * one-pole feedback shelves, and it sets the gains. set uses the rate reset stored, so reset comes
 * first.
 */
#include "effect/dsp/DezorCharacter.h"

#include "effect/dsp/DspMath.h"
#include "effect/dsp/fmath.h"

#include <algorithm>
#include <cmath>

namespace
{
void setTwoPoles (dsp::TwoPolesCoefficients<Relaxed<double>>& filter, double b0, double b1, double b2, double a1,
                  double a2)
{
    // A design that broke down must not reach the audio path.
    const bool usable = std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2) && std::isfinite (a1)
                        && std::isfinite (a2);
    // A non-finite design becomes a pass-through: b0 = 1, every other coefficient 0.
    filter.b0 = usable ? b0 : 1.0;
    filter.b1 = usable ? b1 : 0.0;
    filter.b2 = usable ? b2 : 0.0;
    filter.a1 = usable ? a1 : 0.0;
    filter.a2 = usable ? a2 : 0.0;
}

// The poles of a matched second-order design, a1 = -2 e c and a2 = e², and what its
// numerator is matched with: phi1 = sin²(w / 2), phi0 = 1 - phi1, and the squared
// magnitudes A0 and A1 of the denominator at 0 Hz and at half the sample rate.
struct MatchedPoles
{
    double a1, a2, phi0, phi1, A0, A1;
};

MatchedPoles matchedPoles (double c, double e, double w)
{
    const double a1 = -2.0 * e * c;
    const double a2 = e * e;
    const double sinHalf = std::sin (w / 2.0);
    const double phi1 = sinHalf * sinHalf;
    // a1 and a2 put the poles at radius e and angle acos(c). A0 and A1 are the squared magnitudes
    // of 1 + a1 z^-1 + a2 z^-2 at z = 1 and z = -1.
    return { a1, a2, 1.0 - phi1, phi1, (1.0 + a1 + a2) * (1.0 + a1 + a2), (1.0 - a1 + a2) * (1.0 - a1 + a2) };
}

// Normalised frequency for the matched designs: below Nyquist, and never 0.
double normalisedFrequency (double hz, double sampleRate)
{
    // Example: 30 kHz at 48 kHz gives 0.625, held at 0.4999. The floor keeps sin(w / 2), and so
    // phi1, which the designs divide by, away from 0.
    const double f = std::min (hz / sampleRate, 0.4999);
    return f > 1e-6 ? f : 1e-6;
}
} // namespace

const BreakpointTable& DezorCharacter::lowCutTable()
{
    // Low-cut frequency (Hz) -> q.
    static const BreakpointTable table (2, { 0.0, 1.0, 20.0, 0.88, 90.0, 0.1 });
    // Built once, on the first call, and shared by every character.
    return table;
}

const BreakpointTable& DezorCharacter::toneTable()
{
    // Tone -> peak gain (dB), peak frequency (Hz), peak bandwidth (octaves),
    //         low-pass frequency (Hz), tone gain (dB).
    static const BreakpointTable table (
        6, { 0.0,    5.6,  1000.0, 5.1,  2000.0, -3.8,  2.0,     5.5,  1300.0, 5.1,  3000.0, -3.8, 4.0,     4.6,
             1643.0, 5.0,  5000.0, -3.8, 5.0,    4.556, 1839.14, 4.72, 6260.0, -3.8, 6.5,    4.5,  2110.0,  4.4,
             8000.0, -3.8, 8.0,    4.5,  2300.0, 4.0,   13000.0, -3.8, 10.0,   2.0,  3200.0, 4.0,  20000.0, -1.0 });
    return table;
}

DezorCharacter::DezorCharacter() = default;

void DezorCharacter::setToneSmootherRate (double rate)
{
    toneGainRate = rate;
    settings.toneGainK = dsp::smoothingCoefficient (toneGainCutoff, rate);
}

void DezorCharacter::reset (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The smoother coefficient is recomputed only when the rate changes.
    if (toneGainRate.load() != newSampleRate)
        setToneSmootherRate (newSampleRate);

    // Every filter and the saturation fall silent; the tone gain glides on.
    const double toneGain = state.toneGain;
    state = {};
    state.toneGain = toneGain;
    DezorSaturation::design (settings.saturation, newSampleRate);
}

void DezorCharacter::set (double lowCutHz, double tone, bool newSaturationOn, bool drive)
{
    const double sr = sampleRate;

    // The feedback boost applies only when saturation and drive are both on; otherwise the gain is
    // unity.
    settings.feedbackGain = (newSaturationOn && drive) ? fmath::expd (driveFeedbackDb * dsp::decibelToNeper) : 1.0;
    settings.saturation.inputGain = fmath::expd ((drive ? driveSaturationInputDb : cleanSaturationInputDb)
                                                 * dsp::decibelToNeper);
    settings.saturation.outputGain = fmath::expd ((drive ? driveSaturationOutputDb : cleanSaturationOutputDb)
                                                  * dsp::decibelToNeper);
    DezorSaturation::driveInput (settings.saturation);
    saturationOn = newSaturationOn;

    // Low-cut high-pass.
    {
        const double q = lowCutTable().lookup (lowCutHz);
        // A cut at or below 0 Hz, or above the last key (90 Hz), reads q = 0 and falls to a
        // pass-through.
        if (lowCutHz > 0.0 && q > 0.0)
        {
            // q = 1 gives Q = 1 / sqrt(2); q = 0.88 gives 1 / sqrt(2.2727), about 0.663; q = 0.1
            // gives 1 / sqrt(20), about 0.224.
            const double Q = 1.0 / std::sqrt (2.0 * (1.0 / q - 1.0) + 2.0);
            const double w = dsp::twoPi * lowCutHz / sr;
            const double alpha = std::sin (w) / (2.0 * Q);
            const double cosw = std::cos (w);
            // Second-order high-pass with every coefficient divided by a0 = 1 + alpha, so a0 need
            // not be stored.
            const double b0 = (1.0 + cosw) / 2.0 / (1.0 + alpha);
            setTwoPoles (settings.lowCut, b0, -(1.0 + cosw) / (1.0 + alpha), b0, -2.0 * cosw / (1.0 + alpha),
                         (1.0 - alpha) / (1.0 + alpha));
        }
        else
        {
            setTwoPoles (settings.lowCut, 1.0, 0.0, 0.0, 0.0, 0.0);
        }
    }

    const auto& tones = toneTable();
    // Tone keys run from 0 to 10. A tone outside them reads 0 for all five values, and the
    // frequencies then fall to the 1e-6 floor.
    const double peakDb = tones.lookup (tone, 1);
    const double peakHz = tones.lookup (tone, 2);
    const double peakOctaves = tones.lookup (tone, 3);
    const double lowPassHz = tones.lookup (tone, 4);
    const double toneDb = tones.lookup (tone, 5);

    const double wp = dsp::twoPi * normalisedFrequency (peakHz, sr);
    const double wl = dsp::twoPi * normalisedFrequency (lowPassHz, sr);

    // Matched second-order low-pass.
    {
        const double Q = 0.5370219067229305;
        const auto [a1, a2, phi0, phi1, A0, A1] = matchedPoles (std::cos (0.3648642850755001 * wl),
                                                                std::exp (-0.931060714173004 * wl), wl);
        const double B1 = ((A1 * phi1 + A0 * phi0 - 16.0 * a2 * phi0 * phi1) * Q * Q - A0 * phi0) / phi1;
        const double b0 = (std::sqrt (A0) + std::sqrt (B1)) / 2.0;
        // b0 + b1 = sqrt(A0), which equals 1 + a1 + a2 here, so the gain at 0 Hz is 1.
        setTwoPoles (settings.lowPass, b0, std::sqrt (A0) - b0, 0.0, a1, a2);

        // The write path's low-pass carries the saturation's output gain.
        const double makeUp = newSaturationOn ? settings.saturation.outputGain.load() : 1.0;
        settings.writeLowPass.a1 = settings.lowPass.a1.load();
        settings.writeLowPass.a2 = settings.lowPass.a2.load();
        settings.writeLowPass.b0 = settings.lowPass.b0 * makeUp;
        settings.writeLowPass.b1 = settings.lowPass.b1 * makeUp;
        settings.writeLowPass.b2 = settings.lowPass.b2 * makeUp;
    }

    // Matched second-order peaking filter.
    {
        // Example: 5.6 dB gives G = 10^0.14, about 1.38, and H = G^4 = 10^0.56, about 3.63, the
        // squared peak gain.
        const double G = fmath::expd (peakDb * dsp::decibelToNeper * 0.5); // 10^(dB / 40)
        double bw = peakOctaves;
        // Above 1 rad per sample (about 7.6 kHz at 48 kHz), a tanh correction rescales the
        // bandwidth.
        if (wp > 1.0)
            bw *= std::tanh (((wp - 0.244088) * (2.41834 - std::cosh (wp)))
                             / (std::tanh (wp - 1.00059) * (std::cosh (bw) - 2.06627) * (bw + 2.20167) + 67.5726))
                  + 0.989452;

        const double zeta = std::sinh (0.34657359027997264 * bw) / G;
        // zeta above 1 means real poles, so cosh replaces cos and the square root's argument stays
        // non-negative.
        const double c = zeta <= 1.0 ? std::cos (std::sqrt (1.0 - zeta * zeta) * wp)
                                     : std::cosh (std::sqrt (zeta * zeta - 1.0) * wp);
        const auto [a1, a2, phi0, phi1, A0, A1] = matchedPoles (c, std::exp (-zeta * wp), wp);
        const double A2 = -4.0 * a2;
        const double H = G * G * G * G;
        const double R2 = (4.0 * (phi0 - phi1) * A2 + A1 - A0) * H;
        const double B2 = ((4.0 * phi0 * phi1 * A2 + A0 * phi0 + A1 * phi1) * H - R2 * phi1 - A0) / (4.0 * phi1 * phi1);
        const double s0 = std::sqrt (A0);
        const double s1 = std::sqrt (4.0 * (phi1 - phi0) * B2 + A0 + R2);
        const double W = (s0 + s1) / 2.0;
        const double b0 = (W + std::sqrt (W * W + B2)) / 2.0;
        // B2 fixes the product of the outer coefficients at -B2 / 4, and b1 = (s0 - s1) / 2.
        setTwoPoles (settings.peaking, b0, (s0 - s1) / 2.0, -B2 / (4.0 * b0), a1, a2);
    }

    toneGainCutoff = toneGainHz;
    // The tone-gain smoother's coefficient is recomputed from the tone cutoff at the rate stored
    // by reset.
    setToneSmootherRate (toneGainRate);
    settings.toneGainTarget = fmath::expd (toneDb * dsp::decibelToNeper);

    setOnePole (settings.feedbackHighShelf, designOnePoleShelf (ShelfForm::highShelf, feedbackHighShelfHz, sr,
                                                                shelfGainFromDecibels (feedbackHighShelfDb)));
    // The low shelf also carries feedbackGain, so the drive boost reaches the feedback path
    // through it.
    setOnePole (settings.feedbackLowShelf,
                designOnePoleShelf (ShelfForm::lowShelf, feedbackLowShelfHz, sr,
                                    shelfGainFromDecibels (feedbackLowShelfDb)),
                settings.feedbackGain);

    // The output gain is stored as a linear factor converted from outputDb.
    settings.outputGain = fmath::expd (outputDb * dsp::decibelToNeper);
}
