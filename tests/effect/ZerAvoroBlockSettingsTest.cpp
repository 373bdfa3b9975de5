// How the delay module's settings reach the audio thread: each block runs both lines
// and the module's mix and gain on one whole set, and a change made at any moment is
// heard from the next block on, never lost. The seam lets a test make a change at the
// exact points where another thread could land one; the stress run makes changes from
// a thread of its own, and ThreadSanitizer checks it in its stage.
//
// Fed the same signal on both inputs, with no offset between them, the two lines run
// alike sample for sample: a block that ran them on different settings shows as two
// outputs that differ.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "effect/dsp/StereoEchoKernel.h"
#include "tests/effect/ModuleTestSupport.h"

using namespace effect_test;
using Variant = StereoEchoKernel::Variant;
using Step = ZerAvoroProcessor::SettingsStep;

namespace
{
constexpr double rate = 44100.0;

std::vector<Variant> everyPathThisMachineRuns()
{
    std::vector<Variant> found { Variant::perSample };
    for (auto v : { Variant::baseline, Variant::avx2, Variant::avx512 })
        if (StereoEchoKernel::isSupported (v))
            found.push_back (v);
    return found;
}

// A stereo module on a variant, its loop kept busy: short echoes, high feedback.
std::unique_ptr<ZerAvoroProcessor> makeBusyModule (Variant variant)
{
    auto module = makeModule (2, 2, rate);
    module->setKernelVariant (variant);
    module->time->setValueNotifyingHost (23.0);
    module->feedback->setValueNotifyingHost (130.0);
    return module;
}

// One parameter change, made the first time the audio thread reaches a step of
// taking a block's settings.
struct ChangeAt
{
    Step step;
    ModuleParam* param;
    double value;
    bool made = false;

    static void reach (void* self, Step step)
    {
        auto& change = *static_cast<ChangeAt*> (self);
        if (step == change.step && ! change.made)
        {
            change.made = true;
            change.param->setValueNotifyingHost (change.value);
        }
    }

    void arm (ZerAvoroProcessor& module) { module.settingsSeam = { &ChangeAt::reach, this }; }
};

template <typename Sample>
bool sameBits (const std::vector<Sample>& a, const std::vector<Sample>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (Sample)) == 0;
}

// A block of noise, the same on both channels.
Channels<float> nextBlock (std::mt19937& rng, int n)
{
    std::uniform_real_distribution<float> dist (-0.6f, 0.6f);
    std::vector<float> channel ((size_t) n);
    for (auto& x : channel)
        x = dist (rng);
    return { channel, channel };
}

struct Change
{
    const char* param;
    double value;
};

// A subject and a reference module run the same blocks, fed alike on both inputs. In
// block changeBlock the subject's change lands at `step` of the block's taking of its
// settings, while another change both modules see (made just before the block) is
// being taken; the reference gets the subject's change just after that block. Every
// block must run both lines alike and match the reference bit for bit.
void expectHeardFromTheNextBlockOn (Variant variant, Step step, const Change& c)
{
    constexpr int blockSize = 64, changeBlock = 10, numBlocks = 40;
    auto subject = makeBusyModule (variant);
    auto reference = makeBusyModule (variant);
    ChangeAt change { step, subject->getParam (c.param), c.value };
    const auto label = std::string (StereoEchoKernel::getName (variant)) + ": " + c.param
                       + " := " + std::to_string (c.value);

    std::mt19937 rng (5);
    for (int block = 0; block < numBlocks; ++block)
    {
        if (block == changeBlock)
        {
            subject->feedback->setValueNotifyingHost (140.0);
            reference->feedback->setValueNotifyingHost (140.0);
            change.arm (*subject);
        }
        auto outSub = nextBlock (rng, blockSize);
        auto outRef = outSub;
        run (*subject, outSub, blockSize);
        run (*reference, outRef, blockSize);
        if (block == changeBlock)
        {
            ASSERT_TRUE (change.made) << label;
            reference->getParam (c.param)->setValueNotifyingHost (c.value);
        }
        ASSERT_TRUE (sameBits (outSub[0], outSub[1])) << label << ": the lines ran apart in block " << block;
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_TRUE (sameBits (outSub[(size_t) ch], outRef[(size_t) ch]))
                << label << ": block " << block << " channel " << ch;
    }
}
} // namespace

// A host's automation thread or the editor moves Mix or Output just after the
// module has read its mix and gain for a block and before the lines run. The block
// runs on the set it took, and the change is heard from the next block on, as if
// it had come between the two blocks: it must not vanish until some other
// parameter moves.
TEST (ZerAvoroBlockSettings, AMixOrOutputChangeMadeWhileABlockStartsIsHeardFromTheNextBlock)
{
    const Change changes[] = { { "Mix", 100.0 }, { "Mix", 0.0 }, { "Output", -12.0 }, { "Output", 9.0 } };
    for (auto variant : everyPathThisMachineRuns())
        for (const auto& c : changes)
            expectHeardFromTheNextBlockOn (variant, Step::taken, c);
}

// A change that lands after a block has given the left line its new settings and
// before it gives the right line theirs: both lines run that block on one set, and
// the change is heard from the next block on.
TEST (ZerAvoroBlockSettings, AChangeLandingWhileABlockTakesTheLinesSettingsReachesBothLinesInTheNextBlock)
{
    const Change changes[] = { { "Tone", 9.0 },   { "Drive", 1.0 },     { "Low Cut", 1.0 },
                               { "Time", 180.0 }, { "Feedback", 60.0 }, { "Modulation", 0.0 } };
    for (auto variant : everyPathThisMachineRuns())
        for (const auto& c : changes)
            expectHeardFromTheNextBlockOn (variant, Step::betweenLines, c);
}

// A thread of its own moves every parameter that acts on both lines alike while
// blocks run: no block may run the lines apart. The last changes it makes (Mix to
// dry only, Output to -12 dB) are what is heard once it stops.
TEST (ZerAvoroBlockSettings, UnderAThreadMovingEveryParameterEachBlockRunsOneSetAndTheLastChangesAreHeard)
{
    constexpr int blockSize = 32;
    for (auto variant : everyPathThisMachineRuns())
    {
        SCOPED_TRACE (StereoEchoKernel::getName (variant));
        auto module = makeBusyModule (variant);
        ZerAvoroProcessor& m = *module;

        std::atomic<bool> stop { false };
        std::atomic<int> changes { 0 };
        std::thread writer ([&] {
            ModuleParam* params[] = { m.time,   m.feedback, m.modulation, m.tone,     m.mix,
                                      m.output, m.drive,    m.lowCut,     m.timeNote, m.delaySync };
            std::mt19937 rng (8);
            std::uniform_real_distribution<double> unit (0.0, 1.0);
            while (! stop.load())
            {
                auto* p = params[rng() % std::size (params)];
                p->setValueNotifyingHost (p->range.start + unit (rng) * (p->range.end - p->range.start));
                ++changes;
            }
            // Last of all, and one by one as a host sends them.
            m.delaySync->setValueNotifyingHost (0.0);
            m.time->setValueNotifyingHost (40.0);
            m.feedback->setValueNotifyingHost (150.0);
            m.output->setValueNotifyingHost (-12.0);
            m.mix->setValueNotifyingHost (0.0);
        });

        std::mt19937 rng (9);
        int blocks = 0;
        bool apart = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while ((blocks < 2000 || changes.load() < 2000) && std::chrono::steady_clock::now() < giveUp)
        {
            auto block = nextBlock (rng, blockSize);
            run (m, block, blockSize);
            ++blocks;
            if (! sameBits (block[0], block[1]))
            {
                apart = true;
                break;
            }
        }
        stop = true;
        writer.join();
        EXPECT_FALSE (apart) << "the lines ran apart in block " << blocks;
        EXPECT_GT (changes.load(), 100);

        // Dry only: once the input stops, nothing more comes out, however loud the
        // echoes still circulating behind the mix.
        for (int block = 0; block < 200; ++block)
        {
            auto noise = nextBlock (rng, blockSize);
            run (m, noise, blockSize);
        }
        for (int block = 0; block < 100; ++block)
        {
            auto quiet = silence (2, blockSize);
            run (m, quiet, blockSize);
            ASSERT_EQ (peakOf (quiet[0]), 0.0) << "block " << block << " after the input stopped";
        }

        // And the dry signal at -12 dB, once the output gain has glided there.
        for (int block = 0; block < 3000; ++block)
        {
            auto noise = nextBlock (rng, blockSize);
            run (m, noise, blockSize);
        }
        const auto in = nextBlock (rng, blockSize);
        auto out = in;
        run (m, out, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            if (std::abs (in[0][(size_t) i]) > 0.1f)
            {
                ASSERT_NEAR (out[0][(size_t) i] / in[0][(size_t) i], 0.25118864315095801, 1e-6) << i;
            }
        }
    }
}
