#pragma once

// One channel's echo: a power-of-two ring of doubles read behind the write position
// at an LFO-modulated delay, with an echo character on the write, feedback and
// output paths.
//
// Threads: reset() runs while audio is stopped; setDelay() and the characters' set()
// may run on a parameter thread while processSample() runs on the audio thread.
// Every setting that crosses those threads is a Relaxed value. The delay module sets
// its lines on the audio thread between blocks instead, so that a block never runs
// part of a change.

#include "effect/dsp/BreakpointTable.h"
#include "effect/dsp/EchoCharacter.h"
#include "effect/dsp/EchoStages.h"
#include "effect/dsp/OnePoleDF1.h"
#include "framework/Relaxed.h"

#include <memory>
#include <vector>

class DelayEcho
{
public:
    // External modulation equal to this (the smallest positive normal double) means
    // "none": the line runs its own LFOs.
    static constexpr double noModulation = dsp::noModulation;

    // The longest delay the parameters can ask for: the longest "Time", the widest
    // "LR Offset", and the LFOs' widest swing at full modulation (about 850 samples),
    // plus the two samples the interpolation reads.
    static constexpr double maxTimeMs = 4000.0;
    static constexpr double maxOffsetMs = 50.0;
    static constexpr double maxModulationSamples = 1024.0;

    // Rings beyond this are not allocated; the line stays silent instead.
    static constexpr int maxRingLength = 1 << 24;

    DelayEcho();
    ~DelayEcho();

    DelayEcho (const DelayEcho&) = delete;
    DelayEcho& operator= (const DelayEcho&) = delete;

    // Prepares for a sample rate and silences the line. If the ring cannot be had,
    // the previous one is kept and the line outputs silence until a reset succeeds.
    void reset (double sampleRate);

    void setDelay (double timeMs, double feedbackPct, double modulationPct, double offsetMs);

    double processSample (double x, double externalModulation);

    // Modulation (in samples) used at the last sample; the right line takes the
    // left line's as its external modulation.
    double getModulation() const { return state.modulation; }

    // Sets every character and makes the first one current.
    void setCharacters (double lowCutHz, double tone, bool saturationOn, bool drive);

    int getNumCharacters() const { return static_cast<int> (characters.size()); }
    EchoCharacter& getCharacter (int index) { return *characters[static_cast<size_t> (index)]; }
    const EchoCharacter& getCharacter (int index) const { return *characters[static_cast<size_t> (index)]; }
    int getCurrentCharacter() const { return currentCharacter.load(); }
    void setCurrentCharacter (int index);

    // For inspection.
    double getSampleRate() const { return sampleRate; }
    double getDelaySamples() const { return settings.delaySamples; }
    double getFeedbackGain() const { return settings.feedbackGain; }
    double getReadPosition() const { return state.readPosition; }
    int getRingLength() const { return ringLength; }
    bool isSilenced() const { return silenced; }
    OnePoleDF1 getOffsetShelf() const { return OnePoleDF1 (settings.offsetShelf, sampleRate); }

    static int ringLengthFor (double sampleRate);

    // For a path that runs the line elsewhere for a while (the block kernel): the
    // settings it reads, and the states it takes and hands back.
    const dsp::EchoSettings<Relaxed<double>>& getSettings() const { return settings; }
    const dsp::LfoSettings<Relaxed<double>>& getLfoSettings() const { return lfoSettings; }
    dsp::EchoState<double>& getState() { return state; }
    dsp::LfoState<double>& getLfoState() { return lfoState; }
    dsp::Ring& getRing() { return ring; }

private:
    double lfoIncrement (double hz) const { return hz / sampleRate.load() * 4.0; }

    Relaxed<double> sampleRate { 44100.0 };
    dsp::EchoSettings<Relaxed<double>> settings;
    dsp::EchoState<double> state {};

    std::unique_ptr<double[]> ringStorage;
    int ringLength = 0;
    dsp::Ring ring;
    bool silenced = true;

    double readCutoff = 1000.0;

    std::vector<std::unique_ptr<EchoCharacter>> characters;
    Relaxed<int> currentCharacter { 0 };

    dsp::LfoSettings<Relaxed<double>> lfoSettings;
    dsp::LfoState<double> lfoState {};

    BreakpointTable depthBaseTable, slowRateTable, fastRateTable, minimumTimeTable, offsetShelfTable;
};
