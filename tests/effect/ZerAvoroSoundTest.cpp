// What the delay module does to audio: echo timing, feedback, mix and output
// level, stability at full feedback, stereo symmetry, and both sample types.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/effect/ModuleTestSupport.h"

using namespace effect_test;

namespace
{
// Long enough for the read position's glide and the gain fades to settle.
constexpr int preRoll = 3 * 44100;
constexpr int delay240 = 10584; // 240 ms at 44.1 kHz

// Every setting goes through setValueNotifyingHost, the path a user's change takes. The values are
// plain units: 100 for mix, or dB for output as the pow(10, dB / 20) gain below uses.
void setByUser (ModuleParam* p, double v)
{
    p->setValueNotifyingHost (v);
}

// An impulse after the pre-roll, on the given channels, and enough room behind it
// for `echoes` echoes of `delay` samples.
Channels<float> impulseAfterPreRoll (int numChannels, float height, int length)
{
    // Every channel gets one sample of `height` at index preRoll, so an echo's onset can be
    // measured from that index; `length` is the room left after it.
    auto signal = silence (numChannels, preRoll + length);
    for (auto& c : signal)
        c[(size_t) preRoll] = height;
    return signal;
}
} // namespace

TEST (ZerAvoroSound, EchoStartsOneDelayAfterTheInputAndLrOffsetDelaysOneSideOnlyInStereo)
{
    // left and right are the expected onsets in samples after the impulse. 11025 is 10584 + 441,
    // the 10 ms of offset at 44.1 kHz added to one side.
    struct Case
    {
        const char* layout;
        int ins, outs;
        double offset;
        long left, right;
    };
    // A positive offset lengthens the left delay and a negative one the right. With one output
    // only the left is checked, so the mono case's right of -1 is never compared.
    const std::vector<Case> cases {
        { "stereo", 2, 2, 0, delay240, delay240 }, { "stereo", 2, 2, 10, 11025, delay240 },
        { "stereo", 2, 2, -10, delay240, 11025 },  { "mono to stereo", 1, 2, 10, 11025, delay240 },
        { "mono", 1, 1, 10, delay240, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.layout << ", offset " << c.offset);
        auto module = makeModule (c.ins, c.outs);
        setByUser (module->modulation, 0.0);
        setByUser (module->mix, 100.0); // wet only, so the onset is the echo's
        setByUser (module->feedback, 0.0);
        setByUser (module->lrOffset, c.offset);

        // 12000 samples after the impulse leave room for the longest expected onset of 11025.
        auto signal = impulseAfterPreRoll (c.outs, 1.0f, 12000);
        if (c.ins == 1 && c.outs == 2)
            signal[1][(size_t) preRoll] = 0.0f; // the second channel holds no input
        run (*module, signal);

        // The onset is counted from preRoll, so it equals the delay in samples; an echo one sample
        // early or late fails.
        EXPECT_EQ (onsetOf (signal[0], preRoll), c.left);
        if (c.outs == 2)
        {
            EXPECT_EQ (onsetOf (signal[1], preRoll), c.right);
        }
    }
}

TEST (ZerAvoroSound, SuccessiveEchoesFallByAFactorThatScalesWithFeedback)
{
    // Echo k starts at k * D + (k - 1): the feedback uses the previous sample's read.
    auto echoLevels = [] (double feedbackPct) {
        auto module = makeModule (2, 2);
        setByUser (module->modulation, 0.0);
        setByUser (module->mix, 100.0);
        setByUser (module->feedback, feedbackPct);
        // A small impulse of 1e-3 with room for three delays after it.
        auto signal = impulseAfterPreRoll (2, 1e-3f, 3 * delay240 + 100);
        run (*module, signal);

        std::vector<double> levels;
        for (int k = 1; k <= 3; ++k)
        {
            // Windows start at preRoll + 10584, + 21169 and + 31754 and each spans one delay, so
            // each window holds one echo.
            const size_t start = (size_t) preRoll + (size_t) k * (size_t) delay240 + (size_t) (k - 1);
            levels.push_back (rms (signal[0], start, start + (size_t) delay240));
        }
        return levels;
    };

    // The feedback settings double twice, 30, 60 and 120, so a feedback gain that is linear in the
    // setting shows as ratios of 2 and 4.
    const auto at30 = echoLevels (30.0);
    const auto at60 = echoLevels (60.0);
    const auto at120 = echoLevels (120.0);

    // The first echo doesn't pass the feedback path.
    EXPECT_NEAR (at60[0] / at30[0], 1.0, 1e-6);
    EXPECT_NEAR (at120[0] / at30[0], 1.0, 1e-6);

    const double ratio30 = at30[1] / at30[0];
    const double ratio60 = at60[1] / at60[0];
    const double ratio120 = at120[1] / at120[0];
    // At 30 the second echo's level lies between a tenth and three tenths of the first's.
    EXPECT_GT (ratio30, 0.1);
    EXPECT_LT (ratio30, 0.3);
    EXPECT_NEAR (ratio60 / ratio30, 2.0, 0.02);
    EXPECT_NEAR (ratio120 / ratio30, 4.0, 0.08);
    // The third-to-second ratio doubles like the second-to-first one, so each trip round the loop
    // scales by the same factor.
    EXPECT_NEAR ((at60[2] / at60[1]) / (at30[2] / at30[1]), 2.0, 0.02);
}

TEST (ZerAvoroSound, MixIsEqualPowerAndOutputScalesEverythingBeforeTheFirstEcho)
{
    struct Case
    {
        double mix, outputDb;
    };
    // Expected gain is cos(mix * pi / 200) times the output level. Mix 50 gives 0.7071, and mix
    // 100 gives 0 because only the dry part plays before the first echo. Mix 25 at +6 dB gives
    // 0.9239 * 1.9953, about 1.843.
    for (const auto& c : { Case { 0, 0 }, Case { 50, 0 }, Case { 25, 6 }, Case { 75, -12 }, Case { 100, 0 },
                           Case { 0, 12 }, Case { 0, -12 } })
    {
        SCOPED_TRACE (testing::Message() << "Mix " << c.mix << ", Output " << c.outputDb << " dB");
        auto module = makeModule (2, 2);
        setByUser (module->mix, c.mix);
        setByUser (module->output, c.outputDb);

        auto signal = silence (2, preRoll + 4096);
        auto burst = noise (4096, 7, 0.5);
        // The same burst goes into both channels right after the pre-roll, and only the burst's
        // span is checked.
        std::copy (burst.begin(), burst.end(), signal[0].begin() + preRoll);
        std::copy (burst.begin(), burst.end(), signal[1].begin() + preRoll);
        run (*module, signal);

        const double gain = std::cos (c.mix * juce::MathConstants<double>::pi / 200.0)
                            * std::pow (10.0, c.outputDb / 20.0);
        // Every 97th sample of the burst is compared, with a tolerance of 1e-6 plus 1e-6 of the
        // input sample's size.
        for (int ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < burst.size(); i += 97)
                EXPECT_NEAR (signal[(size_t) ch][(size_t) preRoll + i], burst[i] * gain,
                             1e-6 + 1e-6 * std::abs (burst[i]))
                    << "channel " << ch << ", sample " << i;
    }
}

TEST (ZerAvoroSound, FullFeedbackOnTenSecondsOfNoiseStaysFiniteAndBounded)
{
    for (double driveOn : { 0.0, 1.0 })
    {
        SCOPED_TRACE (driveOn > 0 ? "Drive on" : "Drive off");
        auto module = makeModule (2, 2);
        // Feedback at 200 and full modulation, with drive both off and on. Over ten seconds of
        // noise the loop must stay finite, with every peak below 2.
        setByUser (module->feedback, 200.0);
        setByUser (module->drive, driveOn);
        setByUser (module->modulation, 100.0);
        Channels<float> signal { noise (10 * 44100, 11), noise (10 * 44100, 12) };
        run (*module, signal);

        for (const auto& c : signal)
        {
            EXPECT_TRUE (allFinite (c));
            EXPECT_LT (peakOf (c), 2.0);
        }
        // The echo keeps ringing at full feedback.
        Channels<float> tail = silence (2, 44100);
        run (*module, tail);
        EXPECT_GT (rms (tail[0], 0, tail[0].size()), 1e-3);
        EXPECT_LT (peakOf (tail[0]), 2.0);
    }
}

TEST (ZerAvoroSound, IdenticalInputsGiveIdenticalSidesWithoutOffset)
{
    // The right line takes the left line's modulation, so even full modulation
    // keeps both sides the same.
    for (double modulation : { 0.0, 100.0 })
    {
        auto module = makeModule (2, 2);
        setByUser (module->modulation, modulation);
        auto input = noise (2 * 44100, 21, 0.8);
        Channels<float> signal { input, input };
        run (*module, signal);
        // Vector equality compares every sample exactly, so any difference between the sides
        // fails.
        EXPECT_EQ (signal[0], signal[1]) << "Modulation " << modulation;
    }
}

TEST (ZerAvoroSound, MonoToStereoCarriesTheSameDryAndEchoOnBothSides)
{
    auto module = makeModule (1, 2);
    auto input = noise (2 * 44100, 22, 0.8);
    // Only the first channel carries input; the second starts as zeros.
    Channels<float> signal { input, std::vector<float> (input.size(), 0.0f) };
    run (*module, signal);
    EXPECT_EQ (signal[0], signal[1]);
    // The right side must carry signal in the second second, so equal sides cannot come from both
    // being silent.
    EXPECT_GT (rms (signal[1], 44100, 2 * 44100), 0.1);
}

TEST (ZerAvoroSound, DoubleBlocksSoundLikeFloatBlocks)
{
    auto floatModule = makeModule (2, 2);
    auto doubleModule = makeModule (2, 2);
    for (auto* m : { floatModule.get(), doubleModule.get() })
    {
        // Both modules get the same feedback and offset, so their only difference is the sample
        // type.
        setByUser (m->feedback, 90.0);
        setByUser (m->lrOffset, 7.0);
    }

    auto left = noise (44100, 31, 0.5), right = noise (44100, 32, 0.5);
    Channels<float> f { left, right };
    // The double input holds the float samples widened, so both modules start from identical
    // values.
    Channels<double> d { std::vector<double> (left.begin(), left.end()),
                         std::vector<double> (right.begin(), right.end()) };
    run (*floatModule, f);
    run (*doubleModule, d);

    double worst = 0.0;
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < left.size(); ++i)
            worst = std::max (worst, std::abs ((double) f[ch][i] - d[ch][i]));
    // Anywhere over the whole second, the two outputs differ by less than 1e-5.
    EXPECT_LT (worst, 1e-5);
    // The double output carries signal past sample 20000, so a match cannot come from both being
    // silent.
    EXPECT_GT (rms (d[0], 20000, 44100), 0.05);
}

TEST (ZerAvoroSound, SilenceInGivesSilenceOutOnceTheEchoesDie)
{
    auto module = makeModule (2, 2);
    // Default settings: one second of noise, then twenty seconds of silence.
    Channels<float> signal { noise (44100, 41), noise (44100, 42) };
    run (*module, signal);
    auto tail = silence (2, 20 * 44100);
    run (*module, tail);
    // The last second of the tail peaks below 1e-6, and meter 1 reads below 1e-6 as well.
    EXPECT_LT (peakOf (std::vector<float> (tail[0].end() - 44100, tail[0].end())), 1e-6);
    EXPECT_LT (module->getMeterValue (1), 1e-6f);
}
