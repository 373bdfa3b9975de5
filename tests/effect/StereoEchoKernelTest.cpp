// The stereo block kernel against the lines' own sample-by-sample path: two modules
// fed the same noise and the same automation, one on the per-sample path and one on
// a kernel variant, must give the same output and the same meters. The baseline
// variant must match bit for bit; the wider variants may differ only by the rounding
// that fused multiply-adds save.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "effect/dsp/DelayEcho.h"
#include "effect/dsp/LevelMeter.h"
#include "effect/dsp/StereoEchoKernel.h"
#include "tests/effect/ModuleTestSupport.h"

using namespace effect_test;
using Variant = StereoEchoKernel::Variant;

namespace
{
constexpr double rate = 44100.0;

struct Switches
{
    bool drive, lowCut, sync;
};

std::string describe (Variant v, const Switches& s, bool stereoIn, const char* sampleType)
{
    return std::string (StereoEchoKernel::getName (v)) + (stereoIn ? " stereo" : " mono-to-stereo") + " " + sampleType
           + (s.drive ? " drive" : "") + (s.lowCut ? " low-cut" : "") + (s.sync ? " sync" : "");
}

// What one step of automation does, the same to both modules.
struct Automation
{
    explicit Automation (unsigned seed) : rng (seed) {}

    double uniform (double lo, double hi) { return std::uniform_real_distribution<double> (lo, hi) (rng); }
    int pick (int n) { return std::uniform_int_distribution<int> (0, n - 1) (rng); }

    std::mt19937 rng;
};

void apply (ZerAvoroProcessor& m, int what, double value)
{
    ModuleParam* params[] = { m.time, m.feedback, m.modulation, m.tone, m.mix, m.output, m.lrOffset, m.timeNote };
    params[what]->setValueNotifyingHost (value);
}

template <typename Sample>
bool sameBits (Sample a, Sample b)
{
    // Equal bits, not equal values: -0 and +0 differ here, and a NaN equals itself.
    return std::memcmp (&a, &b, sizeof a) == 0; // NOLINT(bugprone-suspicious-memory-comparison): the bits are the point
}

// How the knobs move between blocks: now and then at random (with the tempo); not
// at all until the output gain and the tone gain have glided to rest, then each
// once, and then not again until they rest anew; or "Time" alone, unmodulated,
// back and forth across the shortest delays, a few samples, where the kernel's
// reads may no longer run ahead of its writes.
enum class Knobs
{
    random,
    restThenMove,
    shortestDelays
};

// Runs both modules through the same few seconds of noise, blocks of changing size
// and automation between the blocks, and checks every block's output and the meters.
template <typename Sample>
void expectKernelMatchesPerSamplePath (Variant variant, Switches sw, bool stereoIn, double sampleRate = rate,
                                       double seconds = 1.5, Knobs knobs = Knobs::random)
{
    const auto label = describe (variant, sw, stereoIn, sizeof (Sample) == 4 ? "float" : "double");
    const int ins = stereoIn ? 2 : 1;
    auto reference = makeModule (ins, 2, sampleRate);
    auto subject = makeModule (ins, 2, sampleRate);
    reference->setKernelVariant (Variant::perSample);
    subject->setKernelVariant (variant);
    ASSERT_EQ (subject->getKernelVariant(), variant) << label;

    for (auto* m : { reference.get(), subject.get() })
    {
        m->drive->setValueNotifyingHost (sw.drive ? 1.0 : 0.0);
        m->lowCut->setValueNotifyingHost (sw.lowCut ? 1.0 : 0.0);
        m->delaySync->setValueNotifyingHost (sw.sync ? 1.0 : 0.0);
        // Short echoes and high feedback, so that the loop runs many times.
        m->time->setValueNotifyingHost (23.0);
        m->feedback->setValueNotifyingHost (120.0);
        m->lrOffset->setValueNotifyingHost (7.5);
    }

    if (knobs == Knobs::shortestDelays)
        for (auto* m : { reference.get(), subject.get() })
        {
            // Moderate feedback: at a few samples the loop runs thousands of times a
            // second, and more would add up the wider variants' rounding past the
            // tolerance before the output shows it.
            m->modulation->setValueNotifyingHost (0.0);
            m->lrOffset->setValueNotifyingHost (0.0);
            m->feedback->setValueNotifyingHost (60.0);
        }

    Automation automation (sw.drive * 4 + sw.lowCut * 2 + sw.sync + (stereoIn ? 8 : 0));
    const auto sourceL = noise<Sample> (1 << 15, 11, 0.7);
    const auto sourceR = noise<Sample> (1 << 15, 12, 0.7);
    const int blockSizes[] = { 1, 7, 32, 255, 256, 257, 512, 1000 };

    // The wider variants: within 1e-9 of the loudest output so far, and for float
    // blocks two steps of the float grid more, where the doubles round to
    // neighbouring floats on the way (the mix and then the gain).
    const bool exact = variant == Variant::baseline;
    double loudest = 1e-6;

    double bpm = 120.0;
    int offset = 0;
    const int totalFrames = (int) (seconds * sampleRate);
    for (int done = 0, block = 0; done < totalFrames; ++block)
    {
        const int n = blockSizes[automation.pick (8)];
        Channels<Sample> in (2, std::vector<Sample> ((size_t) n));
        for (int i = 0; i < n; ++i, offset = (offset + 1) & ((1 << 15) - 1))
        {
            in[0][(size_t) i] = sourceL[(size_t) offset];
            in[1][(size_t) i] = sourceR[(size_t) offset];
        }
        if (block == 40)
            in[0][0] = std::numeric_limits<Sample>::infinity(); // never reaches the lines
        if (! stereoIn)
            in[1].assign ((size_t) n, Sample (0)); // written, never read

        auto outRef = in;
        auto outSub = in;
        run (*reference, outRef, n, bpm);
        run (*subject, outSub, n, bpm);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const Sample r = outRef[(size_t) ch][(size_t) i], s = outSub[(size_t) ch][(size_t) i];
                if (exact)
                {
                    ASSERT_TRUE (sameBits (r, s)) << label << ": block " << block << " channel " << ch << " frame " << i
                                                  << ": " << r << " against " << s;
                    continue;
                }
                if (r == s || (std::isnan ((double) r) && std::isnan ((double) s)))
                    continue;
                if (std::isfinite ((double) r))
                    loudest = std::max (loudest, std::abs ((double) r));
                double tolerance = 1e-9 * loudest;
                if (sizeof (Sample) == sizeof (float))
                {
                    const float magnitude = std::abs ((float) r);
                    tolerance +=
                        2.0 * ((double) std::nextafter (magnitude, std::numeric_limits<float>::infinity()) - magnitude);
                }
                ASSERT_LE (std::abs ((double) r - (double) s), tolerance)
                    << label << ": block " << block << " channel " << ch << " frame " << i << ": " << r << " against "
                    << s;
            }

        if (exact)
        {
            ASSERT_TRUE (sameBits (reference->getMeterValue (0), subject->getMeterValue (0)))
                << label << ": block " << block;
            ASSERT_TRUE (sameBits (reference->getMeterValue (1), subject->getMeterValue (1)))
                << label << ": block " << block;
        }
        else
        {
            ASSERT_NEAR (reference->getMeterValue (0), subject->getMeterValue (0), 1e-6)
                << label << ": block " << block;
            ASSERT_NEAR (reference->getMeterValue (1), subject->getMeterValue (1), 1e-6)
                << label << ": block " << block;
        }

        if (knobs == Knobs::shortestDelays)
        {
            // 2 to 13 samples at 44.1 kHz, a new one every few blocks.
            const double times[] = { 0.3, 0.045, 0.09, 0.1, 0.105, 0.11, 0.115, 0.12, 0.13, 0.16, 0.2 };
            if (block % 5 == 0)
            {
                const double time = times[(size_t) (block / 5) % std::size (times)];
                apply (*reference, 0, time);
                apply (*subject, 0, time);
            }
            done += n;
            continue;
        }
        if (knobs == Knobs::restThenMove)
        {
            done += n;
            const auto crossed = [&] (double at) { return done - n < at * sampleRate && done >= at * sampleRate; };
            if (crossed (1.6))
            {
                apply (*reference, 5, -7.0);
                apply (*subject, 5, -7.0);
            }
            if (crossed (1.7))
            {
                apply (*reference, 3, 7.5);
                apply (*subject, 3, 7.5);
            }
            continue;
        }

        // Between blocks, as a host does: a knob moves now and then, and the tempo
        // changes, which rewrites "Time" on the audio thread while synced.
        if (automation.pick (3) == 0)
        {
            const int what = automation.pick (8);
            const double ranges[][2] = { { 0, 300 }, { 0, 200 },  { 0, 100 },  { 0, 10 },
                                         { 0, 100 }, { -12, 12 }, { -50, 50 }, { 0, 20 } };
            const double value = what == 7 ? (double) automation.pick (21)
                                           : automation.uniform (ranges[what][0], ranges[what][1]);
            apply (*reference, what, value);
            apply (*subject, what, value);
        }
        if (automation.pick (20) == 0)
            bpm = automation.uniform (60.0, 240.0);
        if (block == 90)
        {
            // Every switch flips once on the way.
            for (auto* m : { reference.get(), subject.get() })
            {
                m->drive->setValueNotifyingHost (sw.drive ? 0.0 : 1.0);
                m->lowCut->setValueNotifyingHost (sw.lowCut ? 0.0 : 1.0);
            }
        }
        done += n;
    }
}

std::vector<Variant> variantsThisMachineRuns()
{
    std::vector<Variant> found;
    for (auto v : { Variant::baseline, Variant::avx2, Variant::avx512 })
        if (StereoEchoKernel::isSupported (v))
            found.push_back (v);
    return found;
}

const Switches allSwitches[] = {
    { false, false, false }, { true, false, false }, { false, true, false }, { true, true, false },
    { false, false, true },  { true, false, true },  { false, true, true },  { true, true, true },
};
} // namespace

TEST (StereoEchoKernel, MatchesThePerSamplePathInFloatBlocks)
{
    for (auto variant : variantsThisMachineRuns())
        for (const auto& sw : allSwitches)
            for (bool stereoIn : { true, false })
                expectKernelMatchesPerSamplePath<float> (variant, sw, stereoIn);
}

// At a low rate the rings are short, and a few seconds write past their end more
// than once: the reads that take the last sample and the first must stay in step.
TEST (StereoEchoKernel, MatchesThePerSamplePathWhereTheRingsStartOver)
{
    const double lowRate = 4000.0;
    const double seconds = 2.5 * DelayEcho::ringLengthFor (lowRate) / lowRate;
    for (auto variant : variantsThisMachineRuns())
        for (const auto& sw : { allSwitches[0], allSwitches[3] })
            for (bool stereoIn : { true, false })
                expectKernelMatchesPerSamplePath<float> (variant, sw, stereoIn, lowRate, seconds);
}

namespace
{
// Every variant against the per-sample path under one plan of knob moves, stereo in,
// Drive off and on, float and double blocks.
void expectEveryVariantMatchesThePerSamplePath (Knobs knobs, double seconds)
{
    for (auto variant : variantsThisMachineRuns())
        for (bool drive : { false, true })
        {
            expectKernelMatchesPerSamplePath<float> (variant, { drive, false, false }, true, rate, seconds, knobs);
            expectKernelMatchesPerSamplePath<double> (variant, { drive, false, false }, true, rate, seconds, knobs);
        }
}
} // namespace

// A gain that has glided to rest stays put, and the kernel leaves its steps out
// until the knob moves again: the output must not change by a bit through the rest,
// the move and the rest after it.
TEST (StereoEchoKernel, MatchesThePerSamplePathWhileTheGainsRestAndAfterTheyMove)
{
    expectEveryVariantMatchesThePerSamplePath (Knobs::restThenMove, 4.0);
}

// At a delay of a few samples a read takes what the frames just before wrote: the
// kernel must not run its reads ahead of those writes there, and may again as soon
// as the delay leaves them room.
TEST (StereoEchoKernel, MatchesThePerSamplePathAtTheShortestDelays)
{
    expectEveryVariantMatchesThePerSamplePath (Knobs::shortestDelays, 1.5);
}

TEST (StereoEchoKernel, MatchesThePerSamplePathInDoubleBlocks)
{
    for (auto variant : variantsThisMachineRuns())
        for (const auto& sw : allSwitches)
            for (bool stereoIn : { true, false })
                expectKernelMatchesPerSamplePath<double> (variant, sw, stereoIn);
}

namespace
{
// Between blocks, every way the module can leave the kernel for the per-sample path
// and come back: a change of variant, of layout, characters that differ, a silenced
// line, a new prepare. The reference stays on the per-sample path throughout.
struct PathSwitch
{
    int block;
    const char* what;
    void (*apply) (ZerAvoroProcessor& module, bool isSubject);
};

const PathSwitch pathSwitches[] = {
    { 8, "variant per-sample", [] (ZerAvoroProcessor& m, bool subject) { if (subject) m.setKernelVariant (Variant::perSample); } },
    { 16, "variant baseline", [] (ZerAvoroProcessor& m, bool subject) { if (subject) m.setKernelVariant (Variant::baseline); } },
    { 24, "mono", [] (ZerAvoroProcessor& m, bool) { m.setPlayDetails (1, 1, rate, 512); } },
    { 32, "mono to stereo", [] (ZerAvoroProcessor& m, bool) { m.setPlayDetails (1, 2, rate, 512); } },
    { 40, "stereo", [] (ZerAvoroProcessor& m, bool) { m.setPlayDetails (2, 2, rate, 512); } },
    { 48, "characters differ", [] (ZerAvoroProcessor& m, bool) { m.rightLine->setCharacters (20.0, 3.0, false, false); } },
    { 56, "characters alike", [] (ZerAvoroProcessor& m, bool) { m.parameterChanged (m.tone); } },
    { 64, "left line silenced", [] (ZerAvoroProcessor& m, bool) { m.leftLine->reset (1.0e9); } },
    { 72, "left line back", [] (ZerAvoroProcessor& m, bool) { m.leftLine->reset (rate); m.parameterChanged (nullptr); } },
    { 80, "prepared again", [] (ZerAvoroProcessor& m, bool) { m.prepareToPlay (rate, 512); } },
};

template <typename Sample>
void expectSwitchesMidStreamKeepTheBaselineExact()
{
    auto reference = makeModule (2, 2, rate);
    auto subject = makeModule (2, 2, rate);
    reference->setKernelVariant (Variant::perSample);
    subject->setKernelVariant (Variant::baseline);
    for (auto* m : { reference.get(), subject.get() })
    {
        m->feedback->setValueNotifyingHost (130.0);
        m->time->setValueNotifyingHost (31.0);
        m->lrOffset->setValueNotifyingHost (-4.0);
    }

    const int blockSize = 301;
    const auto sourceL = noise<Sample> (100 * blockSize, 31, 0.6);
    const auto sourceR = noise<Sample> (100 * blockSize, 32, 0.6);
    const char* last = "start";
    double loudestEcho = 0.0;
    for (int block = 0; block < 96; ++block)
    {
        for (const auto& change : pathSwitches)
            if (change.block == block)
            {
                change.apply (*reference, false);
                change.apply (*subject, true);
                last = change.what;
            }

        Channels<Sample> in (2);
        in[0].assign (sourceL.begin() + block * blockSize, sourceL.begin() + (block + 1) * blockSize);
        in[1].assign (sourceR.begin() + block * blockSize, sourceR.begin() + (block + 1) * blockSize);
        auto outRef = in, outSub = in;
        run (*reference, outRef, blockSize);
        run (*subject, outSub, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (sameBits (outRef[(size_t) ch][(size_t) i], outSub[(size_t) ch][(size_t) i]))
                    << "after " << last << ": block " << block << " channel " << ch << " frame " << i;
        ASSERT_TRUE (sameBits (reference->getMeterValue (1), subject->getMeterValue (1))) << "after " << last;
        loudestEcho = std::max (loudestEcho, (double) peakOf (outSub[1]));
    }
    // The loop really ran: high feedback keeps the echoes loud.
    EXPECT_GT (loudestEcho, 0.5);
}
} // namespace

TEST (StereoEchoKernel, SwitchingToThePerSamplePathAndBackMidStreamKeepsTheBaselineBitExact)
{
    expectSwitchesMidStreamKeepTheBaselineExact<float>();
    expectSwitchesMidStreamKeepTheBaselineExact<double>();
}

TEST (StereoEchoKernel, TheModuleRunsTheFastestVariantTheProcessorHasAndFallsBackFromOneItLacks)
{
    auto module = makeModule (2, 2, rate);
    EXPECT_EQ (module->getKernelVariant(), StereoEchoKernel::fastest());
    EXPECT_TRUE (StereoEchoKernel::isSupported (StereoEchoKernel::fastest()));
    EXPECT_NE (StereoEchoKernel::fastest(), Variant::perSample);

    for (auto v : { Variant::perSample, Variant::baseline, Variant::avx2, Variant::avx512 })
    {
        module->setKernelVariant (v);
        module->prepareToPlay (rate, 512);
        const auto expected = StereoEchoKernel::isSupported (v) ? v : StereoEchoKernel::fastest();
        EXPECT_EQ (module->getKernelVariant(), expected) << StereoEchoKernel::getName (v);
    }
}

// The kernel on its own, as bench_dsp runs it: it must take two prepared lines (a
// kernel that quietly handed every block back would leave the module on the slow
// path and the tests above comparing that path with itself), the lines must carry on
// from its states once it hands them back, and it must hand back, untouched, a block
// it cannot run.
TEST (StereoEchoKernel, TakesTwoPreparedLinesAndHandsBackABlockItCannotRun)
{
    auto prepared = [] (DelayEcho& line, double sampleRate) {
        line.reset (sampleRate);
        line.setDelay (40.0, 80.0, 50.0, 0.0);
        line.setCharacters (20.0, 5.0, true, true);
    };

    const StereoEchoKernel::Mix wetOnly { 1.0, 0.0, 1.0, 0.0, 1.0, 0.0 };
    for (auto variant : variantsThisMachineRuns())
    {
        StereoEchoKernel kernel;
        DelayEcho left, right, refLeft, refRight;
        for (auto* line : { &left, &right, &refLeft, &refRight })
            prepared (*line, rate);
        kernel.prepare (variant, left, right);
        LevelMeter inputMeter, outputMeter;
        inputMeter.prepare (rate, LevelMeter::inputMeterMass);
        outputMeter.prepare (rate, LevelMeter::outputMeterMass);

        auto l = noise<double> (3000, 21, 0.5);
        auto r = noise<double> (3000, 22, 0.5);
        std::vector<double> expectedL (l.size()), expectedR (r.size());
        for (size_t i = 0; i < l.size(); ++i)
        {
            expectedL[i] = refLeft.processSample (l[i], DelayEcho::noModulation);
            expectedR[i] = refRight.processSample (r[i], refLeft.getModulation());
        }

        double gain = 1.0;
        ASSERT_TRUE (kernel.process (wetOnly, gain, inputMeter, outputMeter, l.data(), r.data(), (int) l.size(), true))
            << StereoEchoKernel::getName (variant);
        double worst = 0.0;
        for (size_t i = 0; i < l.size(); ++i)
            worst = std::max ({ worst, std::abs (l[i] - expectedL[i]), std::abs (r[i] - expectedR[i]) });
        if (variant == Variant::baseline)
            EXPECT_EQ (worst, 0.0);
        else
            EXPECT_LE (worst, 1e-9 * peakOf (expectedL)) << StereoEchoKernel::getName (variant);

        // The lines carry on from where the kernel left them.
        kernel.handBack();
        const double tolerance = variant == Variant::baseline ? 0.0 : 1e-9;
        EXPECT_NEAR (left.getReadPosition(), refLeft.getReadPosition(), tolerance)
            << StereoEchoKernel::getName (variant);
        EXPECT_NEAR (right.getModulation(), refRight.getModulation(), tolerance) << StereoEchoKernel::getName (variant);
        for (double x : noise<double> (2000, 24, 0.5))
        {
            ASSERT_NEAR (left.processSample (x, DelayEcho::noModulation),
                         refLeft.processSample (x, DelayEcho::noModulation), tolerance)
                << StereoEchoKernel::getName (variant);
            ASSERT_NEAR (right.processSample (x, left.getModulation()),
                         refRight.processSample (x, refLeft.getModulation()), tolerance)
                << StereoEchoKernel::getName (variant);
        }

        // A line without its ring: nothing is touched and the caller runs its own path.
        DelayEcho silent;
        kernel.prepare (variant, silent, right);
        auto block = noise<double> (64, 23, 0.5);
        const auto before = block;
        EXPECT_FALSE (kernel.process (wetOnly, gain, inputMeter, outputMeter, block.data(), block.data(), 64, true));
        EXPECT_EQ (block, before);
    }

    // No variant chosen: every block goes back.
    StereoEchoKernel unprepared;
    LevelMeter m1, m2;
    double gain = 1.0;
    std::vector<double> x (16, 0.25), y (16, 0.25);
    EXPECT_FALSE (unprepared.process (wetOnly, gain, m1, m2, x.data(), y.data(), 16, true));
}
