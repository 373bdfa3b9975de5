/*
 * Tests the echo's character stages: BreakpointTable lookups, DezorCharacter with its filters,
 * tone gain and saturation on the write, feedback and output paths, and DezorSaturation's clipper
 * and shelves on their own. makeCharacter calls reset before set, so each filter is designed for
 * the test's sample rate. Most checks compare filter magnitudes at chosen frequencies with table
 * values, or compare a processed sample with the same stages run by hand on copies. Reset tests
 * check that all state goes to zero while coefficients stay as designed.
 */
#include "effect/dsp/DelayEcho.h"
#include "effect/dsp/DezorCharacter.h"
#include "effect/dsp/DezorSaturation.h"

#include "tests/effect/DspTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

using dsptest::toDecibels;
using dsptest::ulpDistance;

namespace
{
// The arguments after the rate are the low cut in Hz, the tone, saturation on and drive.
DezorCharacter makeCharacter (double sampleRate, double lowCutHz, double tone, bool saturationOn, bool drive)
{
    DezorCharacter c;
    c.reset (sampleRate);
    c.set (lowCutHz, tone, saturationOn, drive);
    return c;
}
} // namespace

//==============================================================================
TEST (BreakpointTable, InterpolatesBetweenTheRowsThatBracketTheKey)
{
    // The 2 is the row width: the list is read as (key, value) rows.
    const BreakpointTable minimumTime (2, { 0.0, 0.0, 0.1, 1.0, 10.0, 3.0, 20.0, 5.0, 50.0, 15.0, 70.0, 26.0, 100.0,
                                            30.0 });
    struct Case
    {
        double key, expected;
    };
    // Values are interpolated linearly between the rows that bracket the key: 0.05 is halfway from
    // (0, 0) to (0.1, 1), giving 0.5; 15 gives 4 between (10, 3) and (20, 5); 60 gives 15 + 0.5 ·
    // 11 = 20.5.
    for (const auto& c : { Case { 0.0, 0.0 }, Case { 0.05, 0.5 }, Case { 0.1, 1.0 }, Case { 15.0, 4.0 },
                           Case { 60.0, 20.5 }, Case { 100.0, 30.0 } })
        EXPECT_NEAR (minimumTime.lookup (c.key), c.expected, 1e-12) << c.key;
}

TEST (BreakpointTable, KeysOutsideTheRowsReadZero)
{
    const BreakpointTable slowRate (2, { 0.0, 1.0, 500.0, 0.2, 20000.0, 0.1 });
    // Keys below the first row or above the last, NaN and infinity all read 0, not the nearest
    // row.
    for (double key : { -0.001, 20000.5, std::nan (""), HUGE_VAL })
        EXPECT_EQ (slowRate.lookup (key), 0.0) << key;

    // A single row has nothing to bracket, so even its own key reads 0.
    const BreakpointTable oneRow (2, { 0.0, 5.0 });
    EXPECT_EQ (oneRow.lookup (0.0), 0.0);
}

TEST (BreakpointTable, ToneReadsItsRowsAndInterpolatesBetweenThem)
{
    // The second argument picks the value column: as the tests below use them, column 1 is the
    // peaking gain in dB, 2 its frequency, 4 the low-pass corner and 5 the tone gain in dB.
    const auto& tones = DezorCharacter::toneTable();
    // Tone 5 is a row of its own.
    EXPECT_DOUBLE_EQ (tones.lookup (5.0, 1), 4.556);
    EXPECT_DOUBLE_EQ (tones.lookup (5.0, 2), 1839.14);
    EXPECT_DOUBLE_EQ (tones.lookup (5.0, 3), 4.72);
    EXPECT_DOUBLE_EQ (tones.lookup (5.0, 4), 6260.0);
    EXPECT_DOUBLE_EQ (tones.lookup (5.0, 5), -3.8);
    // Tone 9 lies halfway between the rows for 8 and 10.
    EXPECT_DOUBLE_EQ (tones.lookup (9.0, 1), 3.25);
    EXPECT_DOUBLE_EQ (tones.lookup (9.0, 2), 2750.0);
    EXPECT_DOUBLE_EQ (tones.lookup (9.0, 3), 4.0);
    EXPECT_DOUBLE_EQ (tones.lookup (9.0, 4), 16500.0);
    EXPECT_DOUBLE_EQ (tones.lookup (9.0, 5), -2.4);
}

//==============================================================================
TEST (DezorCharacter, LowCutHasItsQAtItsCorner)
{
    struct Case
    {
        double lowCutHz, Q;
    };
    // The magnitude at the corner equals the low cut's Q, which differs for 20 and 90 Hz; 5 kHz
    // must pass near unity and 1 Hz must be cut below 0.01, at both rates.
    for (double sr : { 44100.0, 96000.0 })
        for (const auto& c : { Case { 20.0, std::sqrt (0.44) }, Case { 90.0, std::sqrt (0.05) } })
        {
            SCOPED_TRACE (testing::Message() << sr << " Hz, low cut " << c.lowCutHz);
            const auto character = makeCharacter (sr, c.lowCutHz, 5.0, true, false);
            EXPECT_NEAR (character.getLowCut().getMagnitude (c.lowCutHz), c.Q, 1e-6);
            EXPECT_NEAR (character.getLowCut().getMagnitude (5000.0), 1.0, 5e-3);
            EXPECT_LT (character.getLowCut().getMagnitude (1.0), 0.01);
        }
}

struct ToneCase
{
    double sampleRate, tone;

    friend std::ostream& operator<< (std::ostream& os, const ToneCase& c)
    {
        return os << c.sampleRate << " Hz, tone " << c.tone;
    }
};

class DezorCharacterTone : public ::testing::TestWithParam<ToneCase>
{
};

TEST_P (DezorCharacterTone, LowPassIsUnityAtDcAndItsQAtItsCorner)
{
    const auto& p = GetParam();
    const auto character = makeCharacter (p.sampleRate, 20.0, p.tone, true, false);
    // The corner is column 4, clamped just below Nyquist; at 32 kHz that gives 0.4999 × 32000 =
    // 15996.8 Hz.
    const double corner = std::min (DezorCharacter::toneTable().lookup (p.tone, 4), 0.4999 * p.sampleRate);
    EXPECT_NEAR (character.getLowPass().getMagnitude (0.0), 1.0, 1e-9);
    // The corner magnitude is the same for every tone and rate.
    EXPECT_NEAR (character.getLowPass().getMagnitude (corner), 0.5370219067229305, 1e-6);
}

TEST_P (DezorCharacterTone, PeakingFilterReachesTheTableGainAtItsPeak)
{
    const auto& p = GetParam();
    const auto character = makeCharacter (p.sampleRate, 20.0, p.tone, true, false);
    const double peakDb = DezorCharacter::toneTable().lookup (p.tone, 1);
    const double peakHz = DezorCharacter::toneTable().lookup (p.tone, 2);
    EXPECT_NEAR (character.getPeaking().getMagnitude (0.0), 1.0, 1e-9);
    EXPECT_NEAR (toDecibels (character.getPeaking().getMagnitude (peakHz)), peakDb, 1e-4);
    // A magnitude that falls again four times above the peak shows a peak, not a shelf.
    EXPECT_LT (character.getPeaking().getMagnitude (peakHz * 4.0), character.getPeaking().getMagnitude (peakHz));
}

INSTANTIATE_TEST_SUITE_P (RatesAndTones, DezorCharacterTone,
                          ::testing::Values (ToneCase { 44100.0, 0.0 }, ToneCase { 44100.0, 5.0 },
                                             ToneCase { 44100.0, 9.0 }, ToneCase { 44100.0, 10.0 },
                                             ToneCase { 48000.0, 2.0 }, ToneCase { 96000.0, 6.5 },
                                             ToneCase { 96000.0, 10.0 },
                                             // 20 kHz is beyond Nyquist here: the low-pass sits at 15996.8 Hz.
                                             ToneCase { 32000.0, 10.0 }));

TEST (DezorCharacter, WritePathWithoutSaturationIsItsFiltersTimesTheToneGain)
{
    const double sr = 44100.0;
    auto character = makeCharacter (sr, 20.0, 5.0, false, false);
    for (int n = 0; n < static_cast<int> (sr * 2.0); ++n) // let the tone gain fade in
        character.processOnWrite (0.0);

    // Wraps processOnWrite in a process method for measuredGain.
    struct WritePath
    {
        DezorCharacter& c;
        double process (double x) { return c.processOnWrite (x); }
    };
    // 1839.14 Hz is the peaking frequency at tone 5, so the middle case checks the peak itself.
    for (double hz : { 200.0, 1839.14, 8000.0 })
    {
        // Without saturation the path is linear: the gain of a steady sine is the product of the
        // three filter magnitudes and the tone gain.
        const double expected = character.getPeaking().getMagnitude (hz) * character.getLowCut().getMagnitude (hz)
                                * character.getLowPass().getMagnitude (hz) * character.getToneGainTarget();
        EXPECT_NEAR (dsptest::measuredGain (WritePath { character }, hz, sr), expected, 2e-3) << hz;
    }
    // The tone gain target is column 5 at tone 5, −3.8 dB, as a linear factor.
    EXPECT_NEAR (character.getToneGainTarget(), std::pow (10.0, -3.8 / 20.0), 1e-12);
}

TEST (DezorCharacter, WritePathWithSaturationIsItsStagesInSeries)
{
    // The character runs the saturation's gains inside its filters; its write path
    // must still be the peaking filter, the low cut, the saturation with its gains,
    // the low-pass and the tone gain, one after the other, up to rounding.
    const double sr = 44100.0;
    for (bool drive : { false, true })
    {
        auto character = makeCharacter (sr, 20.0, 5.0, true, drive);
        for (int n = 0; n < static_cast<int> (sr * 2.0); ++n) // let the tone gain fade in
            character.processOnWrite (0.0);

        // These copies carry the filters' and saturation's state as it stands after the fade-in,
        // so running them in series over the same input follows the write path sample for sample.
        auto peaking = character.getPeaking();
        auto lowCut = character.getLowCut();
        auto saturation = character.getSaturation();
        auto lowPass = character.getLowPass();
        double largest = 0.0;
        for (double x : dsptest::noise (20000, 2.0, 5))
        {
            const double y = character.processOnWrite (x);
            const double expected = lowPass.process (saturation.process (lowCut.process (peaking.process (x))))
                                    * character.getToneGainTarget();
            ASSERT_NEAR (y, expected, 1e-9) << drive;
            largest = std::max (largest, std::fabs (y));
        }
        // A silent write path would pass the comparison trivially.
        EXPECT_GT (largest, 0.05) << drive;
    }
}

TEST (DezorCharacter, FeedbackPathShelvesAndDriveCut)
{
    struct Case
    {
        bool saturationOn, drive;
        double expectedDb;
    };
    // One second of constant 1.0 settles at the feedback path's DC gain: −0.25 dB, with 5 dB more
    // cut only when both saturation and drive are on.
    for (const auto& c : { Case { true, false, -0.25 }, Case { true, true, -5.25 }, Case { false, true, -0.25 } })
    {
        auto character = makeCharacter (44100.0, 20.0, 5.0, c.saturationOn, c.drive);
        double y = 0.0;
        for (int n = 0; n < 44100; ++n)
            y = character.processFeedback (1.0);
        EXPECT_NEAR (toDecibels (y), c.expectedDb, 1e-3) << c.saturationOn << c.drive;
    }
}

TEST (DezorCharacter, DriveClipsHarderWithLessMakeUp)
{
    const auto off = makeCharacter (44100.0, 20.0, 5.0, true, false);
    const auto on = makeCharacter (44100.0, 20.0, 5.0, true, true);
    // A few ulps allow for rounding when the gains are computed.
    EXPECT_LE (ulpDistance (off.getSaturation().inputGain, 1.2589254117941615), 4);
    EXPECT_LE (ulpDistance (off.getSaturation().outputGain, 0.7943282347242852), 4);
    EXPECT_LE (ulpDistance (on.getSaturation().inputGain, 6.683439175685894), 4);
    EXPECT_LE (ulpDistance (on.getSaturation().outputGain, 0.2660725059798879), 4);
    // Drive raises the input gain by 14.5 dB and lowers the output gain by 9.5 dB.
    EXPECT_NEAR (toDecibels (on.getSaturation().inputGain / off.getSaturation().inputGain), 14.5, 1e-9);
    EXPECT_NEAR (toDecibels (on.getSaturation().outputGain / off.getSaturation().outputGain), -9.5, 1e-9);
}

TEST (DezorCharacter, OutputIsOneDecibelUp)
{
    auto character = makeCharacter (44100.0, 20.0, 5.0, true, false);
    // Feeding 1.0 reads the output gain directly.
    EXPECT_LE (ulpDistance (character.processOutput (1.0), 1.122018454301961), 4);
}

TEST (DezorCharacter, ResetSilencesEveryFilterAndTheSaturationButKeepsTheirDesign)
{
    const double sr = 48000.0;
    auto character = makeCharacter (sr, 90.0, 3.0, true, true);
    const auto peakingBefore = character.getPeaking();
    // Amplitude-4 noise through both paths fills every filter and saturation state.
    const auto loud = dsptest::noise (20000, 4.0, 7);
    for (double x : loud)
    {
        character.processOnWrite (x);
        character.processFeedback (x);
    }

    character.reset (sr);
    for (int n = 0; n < 5000; ++n)
    {
        // Outputs must be exactly zero, not merely small, on both paths.
        ASSERT_EQ (character.processOnWrite (0.0), 0.0) << n;
        ASSERT_EQ (character.processFeedback (0.0), 0.0) << n;
    }
    // The coefficients are atomics, read with load; reset leaves them as set() designed them.
    EXPECT_EQ (character.getPeaking().b0.load(), peakingBefore.b0.load());
    EXPECT_EQ (character.getPeaking().a1.load(), peakingBefore.a1.load());
}

TEST (DezorCharacter, UnknownLowCutFrequenciesPassThrough)
{
    // Only 20 and 90 Hz are designed cutoffs; anything else, NaN included, passes 10 Hz at unity.
    for (double hz : { 0.0, 500.0, std::nan ("") })
    {
        const auto character = makeCharacter (44100.0, hz, 5.0, true, false);
        EXPECT_DOUBLE_EQ (character.getLowCut().getMagnitude (10.0), 1.0) << hz;
    }
}

//==============================================================================
TEST (DezorSaturation, ClipperNeverLeavesItsLimit)
{
    const double limit = DezorSaturation::clipLimit;
    // previous starts at the sweep's first value, so the first step compares clip(−20) with
    // itself.
    double previous = DezorSaturation::clip (-20.0);
    for (double z = -20.0; z <= 20.0; z += 1.0e-4)
    {
        const double c = DezorSaturation::clip (z);
        // The curve's top lies on the limit to within rounding.
        ASSERT_LE (std::fabs (c), limit + 2.0e-16) << z;
        // Together these require the curve to be bounded, non-decreasing and odd.
        ASSERT_GE (c, previous - 2.0e-16) << z; // never turns back
        ASSERT_EQ (DezorSaturation::clip (-z), -c) << z;
        previous = c;
    }
    for (double z : { 1e3, 1e150, 1e300, HUGE_VAL })
    {
        // Far past the knee the output is exactly the limit, infinity included.
        EXPECT_EQ (DezorSaturation::clip (z), limit);
        EXPECT_EQ (DezorSaturation::clip (-z), -limit);
    }
    // It meets the limit continuously at the knee.
    EXPECT_NEAR (DezorSaturation::clip (DezorSaturation::clipKnee - 1e-9), limit, 1e-12);
    EXPECT_NEAR (DezorSaturation::clip (DezorSaturation::clipKnee + 1e-9), limit, 1e-12);
}

TEST (DezorSaturation, LoudInputStaysBounded)
{
    auto character = makeCharacter (44100.0, 20.0, 5.0, true, true);
    // Takes the drive settings' gains; reset then clears any state before the loud input.
    DezorSaturation saturation = character.getSaturation();
    saturation.reset (44100.0);
    double peak = 0.0;
    for (double x : dsptest::noise (44100, 1.0e6, 8))
    {
        const double y = saturation.process (x);
        ASSERT_TRUE (std::isfinite (y));
        peak = std::max (peak, std::fabs (y));
    }
    EXPECT_LT (peak, 2.0);
    EXPECT_GT (peak, 0.01);
}

TEST (DezorSaturation, ResetClearsEveryState)
{
    DezorSaturation saturation;
    saturation.reset (44100.0);
    // inputGain is written directly to push the states harder before the reset.
    saturation.inputGain = 6.0;
    for (double x : dsptest::noise (10000, 2.0, 9))
        saturation.process (x);

    saturation.reset (44100.0);
    for (int n = 0; n < 5000; ++n)
        ASSERT_EQ (saturation.process (0.0), 0.0) << n;
}

TEST (DezorSaturation, ShelvesCarryTheirMakeUp)
{
    DezorSaturation saturation;
    // The shelves are designed by reset alone.
    saturation.reset (44100.0);
    // Low shelves: +3 dB then -1.5 dB at DC before the clipper, -3 dB then +1.5 dB after it.
    EXPECT_NEAR (toDecibels (saturation.getPreShelf().getMagnitude (0.0)), 1.5, 1e-3);
    EXPECT_NEAR (toDecibels (saturation.getPostShelf().getMagnitude (0.0)), -1.5, 1e-3);
    // Near Nyquist each shelf nets the opposite of its DC gain, checked with a looser tolerance.
    EXPECT_NEAR (toDecibels (saturation.getPreShelf().getMagnitude (22000.0)), -1.5, 0.1);
    EXPECT_NEAR (toDecibels (saturation.getPostShelf().getMagnitude (22000.0)), 1.5, 0.1);
}
