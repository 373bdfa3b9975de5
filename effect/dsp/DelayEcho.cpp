/*
 * Runs one echo line. reset sizes and zeroes a power-of-two ring for a sample rate. setDelay turns
 * time, feedback, modulation and offset into a delay length, a feedback gain, LFO rates and depths
 * and an offset shelf, through breakpoint tables. processSample writes input plus shaped feedback
 * into the ring and reads it back at a glided, modulated position. Only the current character
 * shapes the feedback, write and output paths. setDelay uses the rate that a successful reset
 * stored, so reset comes first.
 */
#include "effect/dsp/DelayEcho.h"

#include "effect/dsp/DezorCharacter.h"
#include "effect/dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <new>

DelayEcho::DelayEcho()
    : depthBaseTable (2, { 0.0, 0.0, 50.0, 4.5, 100.0, 7.75 }),
      slowRateTable (2, { 0.0, 1.0, 500.0, 0.2, 20000.0, 0.1 }),
      fastRateTable (2, { 0.0, 14.0, 500.0, 12.0, 20000.0, 8.9 }),
      minimumTimeTable (2, { 0.0, 0.0, 0.1, 1.0, 10.0, 3.0, 20.0, 5.0, 50.0, 15.0, 70.0, 26.0, 100.0, 30.0 }),
      offsetShelfTable (2, { 0.0, 0.0, 5.0, -0.8, 13.0, -1.4, 30.0, -2.0, 4000.0, -2.0 })
{
    // The constructor installs one character, so setCurrentCharacter clamps any index to 0.
    characters.push_back (std::make_unique<DezorCharacter>());
}

DelayEcho::~DelayEcho() = default;

int DelayEcho::ringLengthFor (double rate)
{
    // At 48000 Hz: 4050 * 48 + 1024 + 2 = 195426 samples, which rounds up to 262144.
    const double needed = (maxTimeMs + maxOffsetMs) * rate * 0.001 + maxModulationSamples + 2.0;
    // A negated comparison, so a NaN or infinite rate also gives 0, which reset treats as no ring.
    if (! (needed <= static_cast<double> (maxRingLength)))
        return 0;

    int length = 1;
    // A power of two lets each index wrap with the mask instead of a modulo.
    while (length < needed)
        length <<= 1;
    return length;
}

void DelayEcho::reset (double newSampleRate)
{
    const int length = newSampleRate > 0.0 ? ringLengthFor (newSampleRate) : 0;

    if (ringStorage != nullptr && length == ringLength)
    {
        // Same length: zero in place, guard sample included, with no allocation.
        std::fill (ringStorage.get(), ringStorage.get() + ringLength + 1, 0.0);
    }
    else
    {
        // The old ring goes only once the new one exists. One sample more than the
        // ring: the guard copy of its first sample (dsp::Ring).
        std::unique_ptr<double[]> fresh (length > 0 ? new (std::nothrow) double[static_cast<size_t> (length) + 1]()
                                                    : nullptr);
        // Reached on failed allocation and also when length is 0 (rate not positive, or too high).
        // The old ring and its length stay, and processSample returns 0 until a later reset
        // succeeds.
        if (fresh == nullptr)
        {
            silenced = true;
            return;
        }
        ringStorage = std::move (fresh);
        ringLength = length;
    }

    silenced = false;
    // The mask ringLength - 1 is valid only because the length is a power of two; writing restarts
    // at index 0.
    ring = { ringStorage.get(), ringLength - 1, 0 };
    // One below the mask, so the second sample that the interpolation reads still lies inside the
    // ring.
    settings.maxReadPosition = ringLength - 2;

    sampleRate = newSampleRate;
    // The four LFOs restart from fixed states, so each reset gives the same modulation.
    lfoState = { { -1.0, -1.0, 0.5, -0.7 } };

    for (auto& character : characters)
        character->reset (newSampleRate);

    readCutoff = 1.8;
    settings.readK = dsp::smoothingCoefficient (readCutoff, newSampleRate);
    // A shorter ring after a rate change must not leave the glide reading beyond it.
    state.readPosition = std::clamp (state.readPosition, 0.0, settings.maxReadPosition.load());

    state.offsetShelf = {};

    // The last read feeds the next write; it belongs to the silenced past.
    state.lastRead = 0.0;
}

void DelayEcho::setDelay (double timeMs, double feedbackPct, double modulationPct, double offsetMs)
{
    const double sr = sampleRate;
    const double minimumTime = minimumTimeTable.lookup (modulationPct);

    // LFO 2 and LFO 4 run a little faster than LFO 1 and LFO 3 and bend them.
    const double rate1 = slowRateTable.lookup (timeMs);
    const double base = depthBaseTable.lookup (modulationPct);
    const double rate3 = fastRateTable.lookup (timeMs);
    const double depth1 = base * 10.0;
    const double depth2 = base * 0.66 * 10.0;
    // LFO 2 runs at 1.15 times LFO 1 and LFO 4 at 1.15 * 0.875 = 1.00625 times LFO 3. LFOs 2 and 4
    // get 0.66 of the depth. lfoIncrement scales each rate by 4 / sample rate.
    const double increments[4] = { lfoIncrement (rate1), lfoIncrement (rate1 * 1.15), lfoIncrement (rate3),
                                   lfoIncrement (rate3 * 1.15 * 0.875) };
    const double depths[4] = { depth1, depth2, depth1, depth2 };
    for (int k = 0; k < 4; ++k)
    {
        lfoSettings.increment[k] = increments[k];
        lfoSettings.depth[k] = depths[k];
    }

    // Whatever the caller asks, the delay stays within what the ring was sized for.
    const double time = std::min (timeMs > minimumTime ? timeMs : minimumTime, maxTimeMs);
    const double offset = std::isfinite (offsetMs) ? std::clamp (offsetMs, -maxOffsetMs, maxOffsetMs) : 0.0;
    // Example: time 300 ms and offset 20 ms at 48000 Hz give 320 * 48 = 15360 samples; a negative
    // sum is held at 0.
    settings.delaySamples = std::max (time + offset, 0.0) * sr * 0.001;

    // NaN or negative feedback gives 0; the cap of 200 % gives a gain of 2.0.
    const double feedback = feedbackPct > 0.0 ? std::min (feedbackPct, 200.0) : 0.0;
    settings.feedbackGain = feedback * 0.01;

    // The shelf follows the clamped offset, not the one that was asked for.
    const double shelfDb = offsetShelfTable.lookup (offset);
    setOnePole (settings.offsetShelf,
                designOnePoleShelf (ShelfForm::highShelf, 3000.0, sr, shelfGainFromDecibels (shelfDb)));
}

double DelayEcho::processSample (double x, double externalModulation)
{
    using S = dsp::PlainStages;
    // A silenced line returns early and leaves ring and state untouched.
    if (silenced)
        return 0.0;

    EchoCharacter& character = *characters[static_cast<size_t> (currentCharacter.load())];

    // The feedback is taken from the state before this sample's write, so it carries the previous
    // read.
    const double fed = character.processFeedback (S::echoFeedback (settings, state));
    S::ringWrite (ring, ring.writeIndex, character.processOnWrite (fed + S::finiteOrZero (x)));

    // Only the exact sentinel selects the line's own LFOs; a NaN or infinite external value
    // becomes 0.
    const double m = externalModulation == noModulation ? S::lfoModulation (lfoSettings, lfoState)
                                                        : S::finiteOrZero (externalModulation);
    const double position = S::glide (settings, state, m);
    const int whole = static_cast<int> (position);
    // The index is masked after subtracting, so reads behind index 0 wrap to the ring's end; pair
    // holds the two neighbouring samples that the fraction blends.
    const auto pair = S::ringPair (ring, (ring.writeIndex - whole - 1) & ring.mask);
    return character.processOutput (S::interpolate (settings, state, pair[0], pair[1], position - whole));
}

void DelayEcho::setCharacters (double lowCutHz, double tone, bool saturationOn, bool drive)
{
    // Setting the characters also makes the first one current again.
    currentCharacter = 0;
    for (auto& character : characters)
        character->set (lowCutHz, tone, saturationOn, drive);
}

void DelayEcho::setCurrentCharacter (int index)
{
    currentCharacter = std::clamp (index, 0, getNumCharacters() - 1);
}
