/*
 * Tests DelayEcho, a one-channel delay line run one sample at a time through processSample, whose
 * second argument is either an outside modulation value or the noModulation marker that makes the
 * line run its own LFOs. Each test sets up a line with reset, then setDelay and setCharacters,
 * often lets it settle in silence, then feeds a small impulse or seeded noise and checks onsets,
 * peaks or exact equality of outputs. reset has to come first, because a line without a ring stays
 * silent. The suites cover echo timing, ring sizing, clamping of out-of-range settings,
 * modulation, feedback, non-finite input and settings changed from another thread.
 */
#include "effect/dsp/DelayEcho.h"
#include "effect/dsp/DezorCharacter.h"
#include "effect/dsp/DezorSaturation.h"

#include "tests/effect/DspTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

using dsptest::toDecibels;

namespace
{
// Defaults give a 240 ms echo at 44.1 kHz with no feedback, modulation or offset, tone 5 and drive
// off, so the plain echo lands at 240 × 44.1 = 10584 samples.
struct Settings
{
    double sampleRate = 44100.0;
    double timeMs = 240.0;
    double feedbackPct = 0.0;
    double modulationPct = 0.0;
    double offsetMs = 0.0;
    double tone = 5.0;
    bool drive = false;
};

// Passing this marker makes the line run its own LFOs; any other value, 0.0 included, is taken as
// the modulation itself.
constexpr double none = DelayEcho::noModulation;

// Sets the line up in the order it needs: reset sizes the ring for the rate, and only then are the
// delay and the character set. The character always gets a 20 Hz low cut with saturation on.
std::unique_ptr<DelayEcho> makeLine (const Settings& s)
{
    auto line = std::make_unique<DelayEcho>();
    line->reset (s.sampleRate);
    line->setDelay (s.timeMs, s.feedbackPct, s.modulationPct, s.offsetMs);
    line->setCharacters (20.0, s.tone, true, s.drive);
    return line;
}

// The read position glides in from 0 and the tone gain fades in; three seconds of
// silence settle both far below anything the tests look at.
std::unique_ptr<DelayEcho> makeSettledLine (const Settings& s)
{
    auto line = makeLine (s);
    for (int n = 0; n < static_cast<int> (s.sampleRate * 3.0); ++n)
        line->processSample (0.0, none);
    return line;
}

// One 1e-3 impulse at frame 0 and silence after it, always with the line's own LFOs; returns
// length output frames.
std::vector<double> impulseResponse (DelayEcho& line, int length)
{
    std::vector<double> out (static_cast<size_t> (length));
    for (int n = 0; n < length; ++n)
        out[static_cast<size_t> (n)] = line.processSample (n == 0 ? 1.0e-3 : 0.0, none);
    return out;
}

// Both ends of [from, to) are clipped to the vector, so a window may start before 0 or run past
// the end; an empty window gives 0.
double peakIn (const std::vector<double>& v, int from, int to)
{
    double peak = 0.0;
    for (int n = std::max (from, 0); n < std::min (to, static_cast<int> (v.size())); ++n)
        peak = std::max (peak, std::fabs (v[static_cast<size_t> (n)]));
    return peak;
}

// First sample of an echo: the first one in the window above a millionth of the
// window's peak (the glide leaves a far smaller leak one sample early).
int onsetIn (const std::vector<double>& v, int from, int to)
{
    // The threshold is relative to the window's own peak; if the window is all zero, the threshold
    // is 0, no sample exceeds it and the result is -1.
    const double threshold = 1.0e-6 * peakIn (v, from, to);
    for (int n = std::max (from, 0); n < std::min (to, static_cast<int> (v.size())); ++n)
        if (std::fabs (v[static_cast<size_t> (n)]) > threshold)
            return n;
    return -1;
}
} // namespace

//==============================================================================
struct OnsetCase
{
    // The expected onset is (timeMs + offsetMs) × sampleRate / 1000 rounded down; for example 250
    // ms at 44.1 kHz gives 11025.
    double sampleRate, timeMs, offsetMs;
    int expectedOnset;

    // Prints a case readably in gtest failure messages.
    friend std::ostream& operator<< (std::ostream& os, const OnsetCase& c)
    {
        return os << c.sampleRate << " Hz, " << c.timeMs << " ms + " << c.offsetMs << " ms";
    }
};

class DelayEchoOnset : public ::testing::TestWithParam<OnsetCase>
{
};

TEST_P (DelayEchoOnset, EchoStartsExactlyOneDelayLater)
{
    const auto& c = GetParam();
    Settings s;
    s.sampleRate = c.sampleRate;
    s.timeMs = c.timeMs;
    s.offsetMs = c.offsetMs;
    auto line = makeSettledLine (s);

    // The window runs from the impulse to 2000 frames past the expected onset.
    const auto out = impulseResponse (*line, c.expectedOnset + 2000);
    // Anything before the onset must stay below a millionth of the echo's peak, the same threshold
    // onsetIn uses.
    EXPECT_LT (peakIn (out, 0, c.expectedOnset), 1.0e-6 * peakIn (out, c.expectedOnset, c.expectedOnset + 2000));
    EXPECT_EQ (onsetIn (out, 0, c.expectedOnset + 2000), c.expectedOnset);
}

INSTANTIATE_TEST_SUITE_P (Delays, DelayEchoOnset,
                          ::testing::Values (OnsetCase { 44100.0, 240.0, 0.0, 10584 },
                                             OnsetCase { 44100.0, 240.0, 10.0, 11025 },
                                             OnsetCase { 48000.0, 240.0, 0.0, 11520 },
                                             OnsetCase { 96000.0, 100.0, 0.0, 9600 },
                                             OnsetCase { 44100.0, 0.0, 0.0, 0 },
                                             // The longest delay at a rate where "Time" alone fills a power of two.
                                             OnsetCase { 65536.0, 4000.0, 50.0, 265420 }));

TEST (DelayEcho, EachRepeatStartsOneSampleLaterThanTheOneBefore)
{
    Settings s;
    s.feedbackPct = 60.0;
    auto line = makeSettledLine (s);
    // D is 240 ms at 44.1 kHz. Each trip around the feedback loop adds one sample, so repeat k
    // starts at k·D + k − 1: 10584, 21169, 31754.
    const int D = 10584;
    const auto out = impulseResponse (*line, 4 * D);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ (onsetIn (out, k * D - 300, k * D + 800), k * D + (k - 1)) << "repeat " << k;
}

// The echo of one click, written where the ring starts over: the read that takes the
// ring's last sample and its first must hear it as a read anywhere else does.
TEST (DelayEcho, AnEchoReadAcrossTheRingsEndSoundsLikeAnyOther)
{
    struct Case
    {
        double sampleRate, timeMs;
    };
    // Delays such as 100.1 ms at 4 kHz come to 400.4 samples, a fractional read that mixes two
    // neighbouring ring entries.
    for (const Case c : { Case { 4000.0, 100.1 }, Case { 4000.0, 37.33 }, Case { 8000.0, 250.77 } })
    {
        Settings s;
        s.sampleRate = c.sampleRate;
        s.timeMs = c.timeMs;
        auto line = makeSettledLine (s);
        // The length is a power of two, so masking with length − 1 wraps an index into the ring.
        const int length = line->getRingLength();
        // Counts every frame since reset, the settling silence included; the mask of processed + 1
        // is the index the next frame writes.
        int processed = static_cast<int> (s.sampleRate * 3.0);
        // Covers the whole echo plus 200 frames of tail.
        const int span = static_cast<int> (c.timeMs * 0.001 * s.sampleRate) + 200;

        // Silence up to the frame that writes at the index asked for, then the click.
        const auto clickAt = [&] (int index) {
            // Silence runs until the next frame writes at index, and that frame takes the click.
            // processed then grows by span because impulseResponse runs that many frames.
            while (((processed + 1) & (length - 1)) != index)
            {
                line->processSample (0.0, none);
                ++processed;
            }
            processed += span;
            return impulseResponse (*line, span);
        };
        // A click at half the ring is read away from the end; a click at index 0 is read together
        // with index length − 1, the ring's last entry.
        const auto middle = clickAt (length / 2);
        const auto acrossTheEnd = clickAt (0);

        double peak = 0.0;
        for (double x : middle)
            peak = std::max (peak, std::fabs (x));
        // A silent echo would make the comparison below pass trivially.
        ASSERT_GT (peak, 1.0e-5) << c.timeMs;
        // The tolerance scales with the echo's peak.
        for (size_t n = 0; n < middle.size(); ++n)
            ASSERT_NEAR (acrossTheEnd[n], middle[n], 1.0e-9 * peak) << c.timeMs << " ms, frame " << n;
    }
}

TEST (DelayEcho, RingHoldsTheLongestModulatedDelay)
{
    // 4000 ms at 65536 Hz fill a 2^18 ring exactly; offset and modulation go beyond.
    Settings s;
    s.sampleRate = 65536.0;
    s.timeMs = 4000.0;
    s.offsetMs = 50.0;
    s.modulationPct = 100.0;
    auto line = makeSettledLine (s);
    // The ring must hold 4050 ms (265420.8 samples) plus the full modulation swing and two more
    // frames.
    EXPECT_GE (line->getRingLength(), 4050.0 * 65.536 + DelayEcho::maxModulationSamples + 2.0);

    // The window opens 1100 frames early to leave room for the modulation's swing.
    const int delay = 265421;
    const auto out = impulseResponse (*line, delay + 2500);
    const double echoPeak = peakIn (out, delay - 1100, delay + 2500);
    EXPECT_GT (echoPeak, 1.0e-6);
    EXPECT_LT (peakIn (out, 0, delay - 1100), 1.0e-6 * echoPeak);
}

struct RingCase
{
    double sampleRate;
    int length;
};

TEST (DelayEcho, RingIsThePowerOfTwoThatHoldsTheLongestDelay)
{
    // At 44.1 kHz 4050 ms is 178605 samples, so 2^18 is enough; at 65.536 kHz 265420.8 samples
    // overflow 2^18 and need 2^19; at 192 kHz 777600 samples need 2^20.
    for (const auto& c : { RingCase { 44100.0, 262144 }, RingCase { 48000.0, 262144 }, RingCase { 65536.0, 524288 },
                           RingCase { 96000.0, 524288 }, RingCase { 192000.0, 1048576 } })
    {
        DelayEcho line;
        line.reset (c.sampleRate);
        EXPECT_EQ (line.getRingLength(), c.length) << c.sampleRate;
    }

    // A second reset at a higher rate grows the ring.
    DelayEcho line;
    line.reset (44100.0);
    line.reset (96000.0);
    EXPECT_EQ (line.getRingLength(), 524288);
}

TEST (DelayEcho, DelayNeverExceedsWhatTheRingWasSizedFor)
{
    struct Case
    {
        double timeMs, offsetMs, expectedMs;
    };
    // Time is clamped to [0, 4000] ms and offset to ±50 ms before they are added; a NaN time reads
    // as 0, a NaN offset as no offset, an infinite time as 4000. For example 4000 − 1e9 gives 3950
    // ms, or 174195 samples.
    for (const auto& c : { Case { 1.0e9, 0.0, 4000.0 }, Case { 1.0e9, 1.0e9, 4050.0 }, Case { 4000.0, -1.0e9, 3950.0 },
                           Case { -100.0, 0.0, 0.0 }, Case { std::nan (""), 0.0, 0.0 },
                           Case { 240.0, std::nan (""), 240.0 }, Case { HUGE_VAL, 0.0, 4000.0 } })
    {
        DelayEcho line;
        line.reset (44100.0);
        line.setDelay (c.timeMs, 50.0, 0.0, c.offsetMs);
        EXPECT_NEAR (line.getDelaySamples(), c.expectedMs * 44.1, 1e-6) << c.timeMs << " " << c.offsetMs;
        // At each clamped extreme, 50 % feedback with a steady 0.5 input must stay finite.
        for (int n = 0; n < 1000; ++n)
            ASSERT_TRUE (std::isfinite (line.processSample (0.5, none)));
    }
}

//==============================================================================
TEST (DelayEcho, ModulationRaisesTheDelayToTheMinimumTime)
{
    struct Case
    {
        double modulationPct, timeMs, expectedMs;
    };
    // The delay is raised to a minimum time that grows with modulation: 1 ms at 0.1 %, 15 ms at 50
    // %, 30 ms at 100 %. So 0.5 ms at 0.1 % becomes 1 ms, 10 ms at 100 % becomes 30 ms (1323
    // samples), and 50 ms at 100 % stays as it is.
    for (const auto& c : { Case { 0.0, 10.0, 10.0 }, Case { 0.1, 0.5, 1.0 }, Case { 50.0, 10.0, 15.0 },
                           Case { 100.0, 10.0, 30.0 }, Case { 100.0, 50.0, 50.0 } })
    {
        DelayEcho line;
        line.reset (44100.0);
        line.setDelay (c.timeMs, 0.0, c.modulationPct, 0.0);
        EXPECT_NEAR (line.getDelaySamples(), c.expectedMs * 44.1, 1e-9) << c.modulationPct << " " << c.timeMs;
    }

    // Heard: at full modulation 10 ms echo near 1323 samples (the LFOs swing at most
    // about 105 samples below the delay), not at 441.
    Settings s;
    s.timeMs = 10.0;
    s.modulationPct = 100.0;
    auto line = makeSettledLine (s);
    const auto out = impulseResponse (*line, 4000);
    const int onset = onsetIn (out, 0, 4000);
    EXPECT_GT (onset, 1323 - 150);
    // The upper bound leaves room for the full modulation depth above the delay.
    EXPECT_LT (onset, 1323 + static_cast<int> (DelayEcho::maxModulationSamples));
}

TEST (DelayEcho, ModulationStaysWithinTheRingsMargin)
{
    for (double timeMs : { 10.0, 240.0, 4000.0 })
    {
        Settings s;
        s.timeMs = timeMs;
        s.modulationPct = 100.0;
        // Not settled, so the LFOs start from their initial phase.
        auto line = makeLine (s);
        double widest = 0.0;
        for (int n = 0; n < 44100 * 20; ++n)
        {
            line->processSample (0.0, none);
            widest = std::max (widest, std::fabs (line->getModulation()));
        }
        // The first check shows the depth is really reached; the second that it stays inside the
        // margin the ring was sized with.
        EXPECT_GT (widest, 100.0) << timeMs;
        EXPECT_LT (widest, DelayEcho::maxModulationSamples) << timeMs;
    }
}

TEST (DelayEcho, FeedbackIsAGainUpToTwo)
{
    struct Case
    {
        double pct, gain;
    };
    // The gain is pct / 100 clamped to [0, 2]; negative and NaN input give 0, and 1e9 gives 2.
    for (const auto& c : { Case { 0.0, 0.0 }, Case { 60.0, 0.6 }, Case { 200.0, 2.0 }, Case { 1.0e9, 2.0 },
                           Case { -5.0, 0.0 }, Case { std::nan (""), 0.0 } })
    {
        DelayEcho line;
        line.reset (44100.0);
        line.setDelay (240.0, c.pct, 0.0, 0.0);
        EXPECT_DOUBLE_EQ (line.getFeedbackGain(), c.gain) << c.pct;
    }
}

// With a loop gain of 2, ten seconds of unit-amplitude noise must stay finite and under 2 with
// drive off and on, yet above 0.1, so the line is not just silent.
TEST (DelayEcho, FullFeedbackStaysBounded)
{
    for (bool drive : { false, true })
    {
        Settings s;
        s.feedbackPct = 200.0;
        s.modulationPct = 50.0;
        s.drive = drive;
        auto line = makeLine (s);
        double peak = 0.0;
        for (double x : dsptest::noise (44100 * 10, 1.0, 11))
        {
            const double y = line->processSample (x, none);
            ASSERT_TRUE (std::isfinite (y));
            peak = std::max (peak, std::fabs (y));
        }
        EXPECT_LT (peak, 2.0) << drive;
        EXPECT_GT (peak, 0.1) << drive;
    }
}

//==============================================================================
TEST (DelayEcho, TheMarkerMakesTheLineRunItsOwnLfos)
{
    Settings s;
    s.modulationPct = 50.0;
    auto line = makeLine (s);
    std::vector<double> values;
    for (int n = 0; n < 1000; ++n)
    {
        line->processSample (0.0, none);
        values.push_back (line->getModulation());
    }
    // The LFOs move over 1000 frames and reach more than one sample of swing.
    EXPECT_NE (values.front(), values.back());
    EXPECT_GT (std::fabs (values.back()), 1.0);

    // An explicit value replaces the LFOs as given; zero is not the marker.
    line->processSample (0.0, 12.5);
    EXPECT_EQ (line->getModulation(), 12.5);
    line->processSample (0.0, 0.0);
    EXPECT_EQ (line->getModulation(), 0.0);
}

TEST (DelayEcho, RightLineFollowsTheLeftLinesModulationWithoutRunningItsOwn)
{
    Settings s;
    s.modulationPct = 100.0;
    s.feedbackPct = 60.0;
    auto left = makeLine (s);
    auto right = makeLine (s);
    auto untouched = makeLine (s);

    for (double x : dsptest::noise (44100 * 2, 0.5, 12))
    {
        const double l = left->processSample (x, none);
        // Same settings and input, and the left line's modulation each frame, so the outputs must
        // be equal bit for bit.
        const double r = right->processSample (x, left->getModulation());
        ASSERT_EQ (l, r);
    }

    // The right line's LFOs have stood still: they resume where a fresh line starts.
    right->processSample (0.0, none);
    untouched->processSample (0.0, none);
    EXPECT_EQ (right->getModulation(), untouched->getModulation());
}

//==============================================================================
TEST (DelayEcho, NonFiniteInputIsSilenceOnTheEchoPath)
{
    Settings s;
    s.feedbackPct = 90.0;
    s.modulationPct = 50.0;
    auto withBurst = makeLine (s);
    auto withSilence = makeLine (s);

    auto input = dsptest::noise (44100 * 4, 0.5, 13);
    auto silenced = input;
    const double bad[] = { std::nan (""), HUGE_VAL, -HUGE_VAL };
    // For 300 frames, starting one second in, the input cycles through NaN, +inf and −inf, while
    // the reference line gets zeros on those frames.
    for (int n = 0; n < 300; ++n)
    {
        input[size_t { 44100 } + static_cast<size_t> (n)] = bad[n % 3];
        silenced[size_t { 44100 } + static_cast<size_t> (n)] = 0.0;
    }

    for (size_t n = 0; n < input.size(); ++n)
    {
        const double a = withBurst->processSample (input[n], none);
        const double b = withSilence->processSample (silenced[n], none);
        ASSERT_TRUE (std::isfinite (a)) << n;
        // Exact equality: bad samples must act as silence, not just stay finite, and everything
        // after them must match through 90 % feedback.
        ASSERT_EQ (a, b) << n;
    }
}

TEST (DelayEcho, NonFiniteExternalModulationKeepsTheLineFinite)
{
    Settings s;
    s.feedbackPct = 60.0;
    auto line = makeLine (s);
    for (double x : dsptest::noise (20000, 0.5, 14))
    {
        // Each noise sample is fed three times, with NaN, +inf and a huge negative modulation.
        ASSERT_TRUE (std::isfinite (line->processSample (x, std::nan (""))));
        ASSERT_TRUE (std::isfinite (line->processSample (x, HUGE_VAL)));
        ASSERT_TRUE (std::isfinite (line->processSample (x, -1.0e300)));
    }
}

TEST (DelayEcho, ResetSilencesTheLine)
{
    Settings s;
    s.feedbackPct = 100.0;
    s.drive = true;
    auto line = makeLine (s);
    for (double x : dsptest::noise (44100, 0.8, 15))
        line->processSample (x, none);

    // Reset at the same rate, with setDelay called again but not setCharacters; after a second of
    // 100 % feedback with drive, the output must still be exactly zero for two seconds.
    line->reset (44100.0);
    line->setDelay (s.timeMs, s.feedbackPct, s.modulationPct, s.offsetMs);
    for (int n = 0; n < 44100 * 2; ++n)
        ASSERT_EQ (line->processSample (0.0, none), 0.0) << n;
}

TEST (DelayEcho, IsSilentUntilItHasARing)
{
    DelayEcho line;
    // No reset has been made: even with 100 % feedback, zero delay and input 1.0, every output is
    // exactly 0.
    line.setDelay (0.0, 100.0, 0.0, 0.0);
    EXPECT_TRUE (line.isSilenced());
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (line.processSample (1.0, none), 0.0);
}

TEST (DelayEcho, UnobtainableRingKeepsThePreviousOneAndStaysSilent)
{
    Settings s;
    auto line = makeLine (s);
    // The ring size for 44.1 kHz.
    ASSERT_EQ (line->getRingLength(), 262144);

    // For a rate too high, NaN, zero or negative, the line keeps its old ring length but goes
    // silent.
    for (double rate : { 1.0e9, std::nan (""), 0.0, -48000.0 })
    {
        line->reset (rate);
        EXPECT_TRUE (line->isSilenced()) << rate;
        EXPECT_EQ (line->getRingLength(), 262144) << rate;
        for (int n = 0; n < 100; ++n)
            ASSERT_EQ (line->processSample (1.0, none), 0.0);
    }

    // A later reset at a usable rate brings the line back.
    s.sampleRate = 48000.0;
    // After a usable reset and three seconds of settling, the echo lands at 240 × 48 = 11520.
    line->reset (s.sampleRate);
    line->setDelay (s.timeMs, 0.0, 0.0, 0.0);
    line->setCharacters (20.0, 5.0, true, false);
    EXPECT_FALSE (line->isSilenced());
    for (int n = 0; n < 48000 * 3; ++n)
        line->processSample (0.0, none);
    const auto out = impulseResponse (*line, 13000);
    EXPECT_EQ (onsetIn (out, 0, 13000), 11520);
}

//==============================================================================
TEST (DelayEcho, OffsetDarkensTheEchoThroughItsShelf)
{
    struct Case
    {
        double offsetMs, shelfDb;
    };
    // The shelf's cut at 21 kHz deepens with the offset and stops at −2 dB by 30 ms, while DC
    // stays at 0 dB in every case.
    for (const auto& c :
         { Case { 0.0, 0.0 }, Case { 5.0, -0.8 }, Case { 13.0, -1.4 }, Case { 30.0, -2.0 }, Case { 50.0, -2.0 } })
    {
        DelayEcho line;
        line.reset (44100.0);
        line.setDelay (240.0, 0.0, 0.0, c.offsetMs);
        EXPECT_NEAR (toDecibels (line.getOffsetShelf().getMagnitude (0.0)), 0.0, 1e-4) << c.offsetMs;
        EXPECT_NEAR (toDecibels (line.getOffsetShelf().getMagnitude (21000.0)), c.shelfDb, 0.03) << c.offsetMs;
    }
}

TEST (DelayEcho, SetCharactersSetsEveryCharacterAndSelectsTheFirst)
{
    DelayEcho line;
    line.reset (44100.0);
    // After reset alone there is one character, and the out-of-range index 3 leaves the selection
    // at 0.
    ASSERT_EQ (line.getNumCharacters(), 1);
    line.setCurrentCharacter (3);
    EXPECT_EQ (line.getCurrentCharacter(), 0);

    line.setCharacters (90.0, 10.0, true, true);
    EXPECT_EQ (line.getCurrentCharacter(), 0);
    // A reference dynamic_cast throws std::bad_cast if character 0 is not a DezorCharacter.
    const auto& character = dynamic_cast<const DezorCharacter&> (line.getCharacter (0));
    EXPECT_NEAR (character.getFeedbackGain(), 0.5623413251903555, 1e-15);
    // The 90 Hz low cut shows its Q, sqrt(0.05), at its corner, as in LowCutHasItsQAtItsCorner.
    EXPECT_NEAR (character.getLowCut().getMagnitude (90.0), std::sqrt (0.05), 1e-6);
}

TEST (DelayEcho, SettingsMayChangeWhileAudioRuns)
{
    Settings s;
    s.modulationPct = 50.0;
    s.feedbackPct = 80.0;
    auto line = makeLine (s);

    // Atomic because the parameter thread writes it while the audio loop polls it.
    std::atomic<bool> done { false };
    std::thread parameters ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            // Sweeps time over 10–409 ms, feedback over 40–199 %, modulation over 0–99 % and
            // offset over 0–49 ms, while the low cut alternates 20/90 Hz, tone steps in tenths
            // from 0 to 10 and drive is on every third pass.
            line->setDelay (10.0 + i % 400, 40.0 + i % 160, i % 100, i % 50);
            line->setCharacters (i % 2 ? 90.0 : 20.0, (i % 101) * 0.1, true, i % 3 == 0);
        }
        done = true;
    });

    const auto input = dsptest::noise (4096, 0.5, 16);
    bool finite = true;
    // Audio runs on this thread, cycling the noise, until the parameter thread finishes; after the
    // first non-finite output the && stops calling processSample.
    for (size_t n = 0; ! done.load(); ++n)
        finite = finite && std::isfinite (line->processSample (input[n % input.size()], none));
    parameters.join();
    EXPECT_TRUE (finite);
}
