#pragma once

#include "effect/dsp/BreakpointTable.h"
#include "effect/dsp/DezorSaturation.h"
#include "effect/dsp/EchoCharacter.h"
#include "effect/dsp/OnePoleDF1.h"
#include "effect/dsp/TwoPolesDF1.h"
#include "effect/dsp/TwoPolesTDF2.h"
#include "framework/Relaxed.h"

// The echo character of the delay: a tone-dependent peaking filter and low-pass, the
// low-cut high-pass and the saturation on the write path; two gentle shelves and a
// drive-dependent gain on the feedback path; a small lift on the output.
class DezorCharacter final : public EchoCharacter
{
public:
    // Drive takes some feedback away, so that the driven loop does not run away.
    static constexpr double driveFeedbackDb = -5.0;
    // The clipper's input and make-up gains, driven and clean.
    static constexpr double driveSaturationInputDb = 16.5, driveSaturationOutputDb = -11.5;
    static constexpr double cleanSaturationInputDb = 2.0, cleanSaturationOutputDb = -2.0;
    static constexpr double outputDb = 1.0;

    // The feedback path's shelves.
    static constexpr double feedbackHighShelfHz = 5200.0, feedbackHighShelfDb = -1.0;
    static constexpr double feedbackLowShelfHz = 800.0, feedbackLowShelfDb = -0.25;

    // The tone gain glides at this cut-off; before the first set() it moves fast.
    static constexpr double toneGainHz = 5.0;

    DezorCharacter();

    void reset (double sampleRate) override;
    void set (double lowCutHz, double tone, bool saturationOn, bool drive) override;

    double processOnWrite (double x) override
    {
        return saturationOn.load() ? dsp::PlainStages::characterWrite<true> (settings, state, x)
                                   : dsp::PlainStages::characterWrite<false> (settings, state, x);
    }

    double processFeedback (double x) override { return dsp::PlainStages::characterFeedback (settings, state, x); }

    double processOutput (double x) override { return dsp::PlainStages::characterOutput (settings, x); }

    // For inspection: the filters and the saturation on copies of the settings.
    TwoPolesDF1 getPeaking() const { return TwoPolesDF1 (settings.peaking, sampleRate); }
    TwoPolesTDF2 getLowCut() const { return TwoPolesTDF2 (settings.lowCut, sampleRate); }
    TwoPolesDF1 getLowPass() const { return TwoPolesDF1 (settings.lowPass, sampleRate); }
    DezorSaturation getSaturation() const { return DezorSaturation (settings.saturation, sampleRate); }
    double getFeedbackGain() const { return settings.feedbackGain; }
    double getToneGainTarget() const { return settings.toneGainTarget; }
    bool isSaturationOn() const { return saturationOn.load(); }

    // For a path that runs the character elsewhere for a while (the block kernel):
    // the settings it reads, and the states it takes and hands back.
    const dsp::CharacterSettings<Relaxed<double>>& getSettings() const { return settings; }
    dsp::CharacterState<double>& getState() { return state; }

    static const BreakpointTable& lowCutTable();
    static const BreakpointTable& toneTable();

private:
    void setToneSmootherRate (double rate);

    Relaxed<double> sampleRate { 44100.0 };

    // The tone gain's smoother; its coefficient is a setting.
    Relaxed<double> toneGainCutoff { 1000.0 };
    Relaxed<double> toneGainRate { 44100.0 };

    dsp::CharacterSettings<Relaxed<double>> settings;
    dsp::CharacterState<double> state {};
    Relaxed<bool> saturationOn { true };
};
